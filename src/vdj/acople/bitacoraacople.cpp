#include "vdj/acople/bitacoraacople.h"

#include "base/archivos.h"
#include "base/reloj.h"
#include "base/rutas.h"

#include <QDir>
#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

BitacoraAcople::BitacoraAcople()
{
    m_escritor.setMaxThreadCount(1);
}

BitacoraAcople::~BitacoraAcople()
{
    m_escritor.waitForDone();
}

QString BitacoraAcople::archivo()
{
    return rutas::registros() + QStringLiteral("/Vireluna-acople.log");
}

void BitacoraAcople::recortar()
{
    // The writer takes its work in order: the trim runs before any line asked for after it.
    static_cast<void>(QtConcurrent::run(&m_escritor, [ruta = archivo()] {
        const auto bytes = leerArchivo(ruta);
        if (!bytes)
            return;
        const QList<QByteArray> lineas = bytes->split('\n');
        // The text after the last line feed is empty when the file ends with one.
        const qsizetype total = lineas.size() - (lineas.last().isEmpty() ? 1 : 0);
        if (total <= kGuardadas)
            return;
        QByteArray recortado;
        for (qsizetype i = total - kGuardadas; i < total; ++i)
            recortado += lineas.at(i) + '\n';
        guardarArchivo(ruta, recortado);
    }));
}

void BitacoraAcople::anotar(const QString& texto)
{
    QString linea = Reloj::actual().ahora().toUTC().toString(Qt::ISODate) + u' ' + texto;
    linea.replace(u'\n', u' ');
    linea += u'\n';
    // Nobody waits for one line; esperar() waits for them all.
    static_cast<void>(QtConcurrent::run(&m_escritor, [ruta = archivo(), bytes = linea.toUtf8()] {
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
            QDir().mkpath(rutas::registros());
            if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
                return;
        }
        f.write(bytes);
    }));
}

void BitacoraAcople::esperar()
{
    m_escritor.waitForDone();
}
