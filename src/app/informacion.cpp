/*
 * Reads the embedded JSON information once and answers questions about it. All the getters go
 * through datos(), which fills the shared store on first use, so a replacement made with sustituir
 * reaches every later call.
 */
#include "informacion.h"

#include "base/json.h"

#include <QFile>
#include <QJsonDocument>

#include <optional>

namespace informacion {

namespace {
std::optional<QJsonObject>& almacen()
{
    static std::optional<QJsonObject> d;
    return d;
}
}

const QJsonObject& datos()
{
    auto& d = almacen();
    if (!d) {
        QFile archivo(QStringLiteral(":/vireluna/Info.json"));
        // A resource that cannot be opened or parsed leaves an empty object, which is kept and not
        // read again.
        d = archivo.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(archivo.readAll()).object()
                                              : QJsonObject();
    }
    return *d;
}

void sustituir(const QJsonObject& nuevos)
{
    almacen() = nuevos;
}

QString direccion(const QString& clave, const QString& porDefecto)
{
    QString web = datos().value(clave).toString();
    // A value made only of slashes ends up empty and so gives porDefecto.
    while (web.endsWith(u'/'))
        web.chop(1);
    return web.isEmpty() ? porDefecto : web;
}

QString version()
{
    return json::texto(datos(), QStringLiteral("CFBundleShortVersionString")).value_or(QStringLiteral("?"));
}

bool seActualizaSolo()
{
    return datos().value(QStringLiteral("VRLNSeActualizaSolo")).toString() == QStringLiteral("si");
}

} // namespace informacion
