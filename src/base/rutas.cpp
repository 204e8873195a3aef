/*
 * Builds each path by appending a fixed suffix to home() or to another of these functions, so
 * changing a base moves everything under it. The functions only join text: they neither create
 * folders nor check that they exist.
 */
#include "rutas.h"

#include <QDir>

namespace rutas {

QString home()
{
    return QDir::homePath();
}

QString soporte()
{
    return home() + QStringLiteral("/Library/Application Support");
}

QString soporteVDJ()
{
    return soporte() + QStringLiteral("/VirtualDJ");
}

QString motor()
{
    return soporte() + QStringLiteral("/Zenobra");
}

QString caches()
{
    return home() + QStringLiteral("/Library/Caches");
}

QString registros()
{
    return home() + QStringLiteral("/Library/Logs");
}

QString informesFallo()
{
    return registros() + QStringLiteral("/DiagnosticReports");
}

QString recibos()
{
    return home() + QStringLiteral("/Library/Receipts");
}

QString documentos()
{
    return home() + QStringLiteral("/Documents");
}

QString musica()
{
    return home() + QStringLiteral("/Music");
}

} // namespace rutas
