#pragma once

#include "support/archivos_prueba.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace prueba {

// The fixture "database.xml" with its songs under `raiz`: written to <raiz>/VirtualDJ/database.xml,
// with every song's file created except the one the fixture lists as deleted.
inline QString bibliotecaDePrueba(const QString& raiz, QStringList* rutas = nullptr)
{
    QFile f(QStringLiteral(VRLN_DATOS_VDJ "/database.xml"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray xml = f.readAll();
    xml.replace("@RAIZ@", raiz.toUtf8());
    const QString archivo = raiz + QStringLiteral("/VirtualDJ/database.xml");
    escribir(archivo, xml);
    static const QRegularExpression ruta(QStringLiteral("FilePath=\"([^\"]+)\""));
    auto it = ruta.globalMatch(QString::fromUtf8(xml));
    while (it.hasNext()) {
        QString r = it.next().captured(1);
        r.replace(QStringLiteral("&apos;"), QStringLiteral("'")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        if (!r.startsWith(raiz) || r.contains(QStringLiteral("Ya No Esta")))
            continue;
        escribir(r, "audio");
        if (rutas)
            *rutas << r;
    }
    return archivo;
}

// A database of `n` songs, each in one of `carpetas` folders under `raiz`; the files are created
// when `crear` is true.
inline QByteArray baseSintetica(const QString& raiz, int n, int carpetas = 10, bool crear = false)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VirtualDJ_Database Version=\"2023\">\n";
    for (int i = 0; i < n; ++i) {
        const QString ruta = raiz + QStringLiteral("/c") + QString::number(i % carpetas) + QStringLiteral("/Artista ")
            + QString::number(i) + QStringLiteral(" - Tema ") + QString::number(i) + QStringLiteral(".mp3");
        xml += "<Song FilePath=\"" + ruta.toUtf8() + "\"><Tags Bpm=\"" + QByteArray::number(90 + i % 60)
            + "\" /><Infos SongLength=\"200\" FirstSeen=\"" + QByteArray::number(1600000000 + i) + "\" /></Song>\n";
        if (crear) {
            QDir().mkpath(raiz + QStringLiteral("/c") + QString::number(i % carpetas));
            QFile archivo(ruta);
            archivo.open(QIODevice::WriteOnly);
        }
    }
    return xml + "</VirtualDJ_Database>\n";
}

} // namespace prueba
