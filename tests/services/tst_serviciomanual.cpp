#include "support/entorno.h"
#include "support/plazos.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

// The fake service for trying the program by hand makes its songs with ffmpeg the first time, which
// takes a minute or two: it says so, and counts the files, before the terminal goes quiet.
class TstServicioManual : public QObject
{
    Q_OBJECT

    // Runs the service over `medios` with a stand-in ffmpeg that only creates its output, until it
    // prints its address; what it wrote to its error channel by then.
    static QString hastaLaDireccion(const QString& bin, const QString& medios)
    {
        QProcess p;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("PATH"), bin + u':' + entorno.value(QStringLiteral("PATH")));
        entorno.remove(QStringLiteral("VRLN_MANUAL_VDJ"));
        p.setProcessEnvironment(entorno);
        p.start(QStringLiteral(VRLN_SERVICIO_MANUAL), {medios});
        if (!p.waitForStarted())
            return QStringLiteral("no arrancó");
        QString salida;
        while (!salida.contains(QStringLiteral("http://127.0.0.1")) && p.state() == QProcess::Running)
            if (p.waitForReadyRead(prueba::kPlazoCuelgue))
                salida += QString::fromUtf8(p.readAllStandardOutput());
            else
                break;
        const QString errores = QString::fromUtf8(p.readAllStandardError());
        p.kill();
        p.waitForFinished();
        return salida.contains(QStringLiteral("http://127.0.0.1")) ? errores : QStringLiteral("sin dirección: ") + errores;
    }

private Q_SLOTS:
    void avisaAlGenerarLosMedios()
    {
        QTemporaryDir dir;
        const QString bin = dir.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin));
        QFile ffmpeg(bin + QStringLiteral("/ffmpeg"));
        QVERIFY(ffmpeg.open(QIODevice::WriteOnly));
        ffmpeg.write("#!/bin/sh\nfor a; do ultimo=$a; done\n: > \"$ultimo\"\n");
        ffmpeg.close();
        ffmpeg.setPermissions(QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
        const QString medios = dir.filePath(QStringLiteral("medios"));

        const QString primera = hastaLaDireccion(bin, medios);
        QVERIFY2(!primera.startsWith(QStringLiteral("sin dirección")), qPrintable(primera));
        QVERIFY2(primera.startsWith(QStringLiteral("Generando con ffmpeg los archivos de prueba que faltan (72) en ") + medios),
                 qPrintable(primera.left(300)));
        QVERIFY2(primera.contains(QStringLiteral("  1 de 72: 1000.mp3\n")), qPrintable(primera.left(300)));
        QVERIFY2(primera.contains(QStringLiteral("  72 de 72: 1035.png\n")), qPrintable(primera.right(300)));

        // Once they are made, nothing to tell; one missing is made again, and counted.
        QVERIFY(QFile::remove(medios + QStringLiteral("/1011.mp4")));
        const QString segunda = hastaLaDireccion(bin, medios);
        QVERIFY2(segunda.contains(QStringLiteral("Generando con ffmpeg los archivos de prueba que faltan (1)")) && segunda.contains(QStringLiteral("  1 de 1: 1011.mp4\n")),
                 qPrintable(segunda.left(300)));
        const QString tercera = hastaLaDireccion(bin, medios);
        QVERIFY2(!tercera.startsWith(QStringLiteral("sin dirección")), qPrintable(tercera));
        QVERIFY2(!tercera.contains(QStringLiteral("Generando")), qPrintable(tercera.left(300)));
    }
};

VRLN_TEST_MAIN(TstServicioManual)
#include "tst_serviciomanual.moc"
