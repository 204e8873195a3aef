#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace prueba {

// Writes a fixture file, creating its folder; `ejecutable` makes it runnable by its owner.
inline void escribir(const QString& ruta, const QByteArray& datos, bool ejecutable = false)
{
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(datos);
    f.close();
    if (ejecutable)
        f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
}

// A fixture file's bytes; empty when it is missing or cannot be read.
inline QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A VirtualDJ home folder as the DJ program leaves it: a folder with a file of its own.
inline void casaVDJ(const QString& carpeta)
{
    escribir(carpeta + QStringLiteral("/settings.xml"), "<settings/>");
}

} // namespace prueba
