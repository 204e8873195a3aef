#pragma once

#include "archivos_prueba.h"
#include "base/rutas.h"
#include "install/pluginvdj.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>

#include <optional>

// The plugin files as the plugins' packages leave them under VirtualDJ's home folders, written by a
// test from short lines, one item each (fields split by spaces):
//   "ajustes <casa>"                        VirtualDJ's "settings.xml" in the home folder
//   "cabina <casa> <carpeta> <versión> [día]" the booth plugin's browser source with its Info.plist;
//                                            version "-" leaves the key out, "bin" writes a binary list
//   "arranque <casa>"                       the booth plugin's auto-start bundle
//   "fuente <casa> <carpeta> <Fonarium|Cinarium> [día|-]"  an engine plugin source ("-": no Info.plist)
//   "recibo <versión|-|bin> [día]"          the engine plugin's package receipt
// Homes: "S" ~/Library/Application Support/VirtualDJ, "D" ~/Documents/VirtualDJ, "P" ~/prueba-vdj.
// A day N dates the file N days after 2025-01-01 (the receipt's date is its "InstallDate").
namespace arbolPlugins {

inline QDateTime dia(int n)
{
    return QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC).addDays(n);
}

inline QString casa(const QString& letra)
{
    if (letra == QStringLiteral("S"))
        return rutas::soporteVDJ();
    if (letra == QStringLiteral("D"))
        return rutas::documentos() + QStringLiteral("/VirtualDJ");
    return rutas::home() + QStringLiteral("/prueba-vdj");
}

// A property list in XML form with these texts (and a date under `claveFecha`).
inline QByteArray plist(const QList<QPair<QString, QString>>& textos, const QString& claveFecha = {},
                        const std::optional<QDateTime>& fecha = std::nullopt)
{
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                   "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [clave, valor] : textos)
        x += "\t<key>" + clave.toUtf8() + "</key>\n\t<string>" + valor.toUtf8() + "</string>\n";
    if (fecha)
        x += "\t<key>" + claveFecha.toUtf8() + "</key>\n\t<date>"
             + fecha->toUTC().toString(Qt::ISODate).toUtf8() + "</date>\n";
    return x + "</dict>\n</plist>\n";
}

// What a binary property list begins with.
inline QByteArray plistBinaria()
{
    return QByteArray("bplist00\xd1\x01\x02", 11);
}

inline void fechar(const QString& ruta, const std::optional<QDateTime>& fecha)
{
    if (!fecha)
        return;
    QFile f(ruta);
    if (f.open(QIODevice::ReadWrite))
        f.setFileTime(*fecha, QFileDevice::FileModificationTime);
}

inline std::optional<QDateTime> diaDe(const QStringList& campos, int indice)
{
    if (campos.size() <= indice || campos.at(indice) == QStringLiteral("-"))
        return std::nullopt;
    return dia(campos.at(indice).toInt());
}

inline void construir(const QStringList& lineas)
{
    for (const QString& linea : lineas) {
        const QStringList c = linea.split(u' ', Qt::SkipEmptyParts);
        const QString& que = c.at(0);
        if (que == QStringLiteral("ajustes")) {
            prueba::casaVDJ(casa(c.at(1)));
        } else if (que == QStringLiteral("cabina")) {
            const QString info = casa(c.at(1)) + u'/' + c.at(2)
                                 + QStringLiteral("/OnlineSources/Vireluna.bundle/Contents/Info.plist");
            const QString& v = c.at(3);
            QList<QPair<QString, QString>> textos{{QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.vireluna.vdj")}};
            if (v != QStringLiteral("-") && v != QStringLiteral("bin"))
                textos << qMakePair(QStringLiteral("CFBundleShortVersionString"), v);
            prueba::escribir(info, v == QStringLiteral("bin") ? plistBinaria() : plist(textos));
            fechar(info, diaDe(c, 4));
        } else if (que == QStringLiteral("arranque")) {
            prueba::escribir(casa(c.at(1)) + QStringLiteral("/Plugins64/AutoStart/Vireluna-Arranque.bundle/Contents/Info.plist"),
                             plist({}));
        } else if (que == QStringLiteral("fuente")) {
            const QString bundle = casa(c.at(1)) + u'/' + c.at(2) + QStringLiteral("/OnlineSources/") + c.at(3)
                                   + QStringLiteral(".bundle");
            if (c.size() > 4 && c.at(4) == QStringLiteral("-")) {
                QDir().mkpath(bundle + QStringLiteral("/Contents"));
            } else {
                prueba::escribir(bundle + QStringLiteral("/Contents/Info.plist"), plist({}));
                fechar(bundle + QStringLiteral("/Contents/Info.plist"), diaDe(c, 4));
            }
        } else if (que == QStringLiteral("recibo")) {
            const QString& v = c.at(1);
            QList<QPair<QString, QString>> textos{{QStringLiteral("PackageIdentifier"), QStringLiteral("com.travesk.vdj.youtube")}};
            if (v != QStringLiteral("-") && v != QStringLiteral("bin"))
                textos << qMakePair(QStringLiteral("PackageVersion"), v);
            prueba::escribir(PluginVDJ::reciboZenobra(), v == QStringLiteral("bin")
                                                           ? plistBinaria()
                                                           : plist(textos, QStringLiteral("InstallDate"), diaDe(c, 2)));
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown fixture line: ") + linea));
        }
    }
}

} // namespace arbolPlugins
