#include "platform/procesos.h"
#include "support/archivos_prueba.h"
#include "support/entorno.h"
#include "support/plazos.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {
const QString vdj = QStringLiteral("com.atomixproductions.virtualdj");
}

class TstProcesos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nombres_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("es");
        QTest::newRow("wine") << "VirtualDJ.exe" << true;
        QTest::newRow("nativo") << "virtualdj" << true;
        QTest::newRow("version") << "virtualdj8.exe" << true;
        QTest::newRow("pc") << "VirtualDJ_PC.exe" << true;
        QTest::newRow("otro") << "notvirtualdj" << false;
        QTest::newRow("script") << "virtualdj.sh" << false;
        QTest::newRow("vacio") << "" << false;
    }
    void nombres()
    {
        QFETCH(QString, nombre);
        QFETCH(bool, es);
        QCOMPARE(plataforma::Procesos::esDe(vdj, nombre), es);
        QVERIFY(!plataforma::Procesos::esDe(QStringLiteral("com.otra.app"), nombre));
    }

    // A process table laid out as /proc is: by short name, or by the program of a Wine command line.
    void tablaDeProcesos()
    {
        QTemporaryDir raiz;
        prueba::escribir(raiz.filePath(QStringLiteral("67/comm")), "bash\n");
        prueba::escribir(raiz.filePath(QStringLiteral("self/comm")), "VirtualDJ.exe\n");
        QCOMPARE(plataforma::Procesos::buscar({vdj}, raiz.path()), QSet<QString>());
        prueba::escribir(raiz.filePath(QStringLiteral("45/comm")), "wine64-preload\n");
        static const char linea[] = "C:\\Program Files\\VirtualDJ\\virtualdj.exe\0--x\0";
        prueba::escribir(raiz.filePath(QStringLiteral("45/cmdline")), QByteArray(linea, sizeof(linea) - 1));
        QCOMPARE(plataforma::Procesos::buscar({vdj}, raiz.path()), QSet<QString>{vdj});
        QCOMPARE(plataforma::Procesos::buscar({}, raiz.path()), QSet<QString>());
        // One process by its number, as a window names its owner.
        QVERIFY(plataforma::Procesos::procesoEsDe(vdj, 45, raiz.path()));
        QVERIFY(!plataforma::Procesos::procesoEsDe(vdj, 67, raiz.path()));
        QVERIFY(!plataforma::Procesos::procesoEsDe(vdj, 99, raiz.path()));
        QVERIFY(!plataforma::Procesos::procesoEsDe(vdj, 0, raiz.path()));
        // The lowest-numbered of its processes, whatever order the folder lists them in.
        QCOMPARE(plataforma::Procesos::buscarPid(vdj, raiz.path()), std::optional<qint64>(45));
        prueba::escribir(raiz.filePath(QStringLiteral("120/comm")), "VirtualDJ.exe\n");
        prueba::escribir(raiz.filePath(QStringLiteral("9/comm")), "VirtualDJ.exe\n");
        QCOMPARE(plataforma::Procesos::buscarPid(vdj, raiz.path()), std::optional<qint64>(9));
        QCOMPARE(plataforma::Procesos::buscarPid(QStringLiteral("com.otra.app"), raiz.path()), std::nullopt);
    }

    // A real process named like VirtualDJ starts and quits while the watcher reads the system's
    // process table. The watcher sees only this test's stand-in (a table holding the stand-in's entry
    // of /proc), so a VirtualDJ that runs on the machine changes nothing.
    void procesoReal()
    {
        QTemporaryDir dir;
        const QString programa = dir.filePath(QStringLiteral("virtualdj"));
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), programa));
        QFile(programa).setPermissions(QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
        const QString tabla = dir.filePath(QStringLiteral("proc"));
        QVERIFY(QDir().mkpath(tabla));

        plataforma::Procesos procesos;
        procesos.fijarTabla(tabla);
        procesos.fijarIntervalo(50ms);
        procesos.vigilar(vdj);
        QVERIFY(!procesos.corre(vdj));
        QSignalSpy abierta(&procesos, &plataforma::Procesos::abierta);
        QSignalSpy cerrada(&procesos, &plataforma::Procesos::cerrada);

        QProcess p;
        p.start(programa, {QStringLiteral("30")});
        QVERIFY(p.waitForStarted());
        const QString numero = QString::number(p.processId());
        // The system's own table names it as VirtualDJ's.
        QVERIFY(plataforma::Procesos::procesoEsDe(vdj, p.processId()));
        QVERIFY(QFile::link(QStringLiteral("/proc/") + numero, tabla + u'/' + numero));
        QTRY_COMPARE(abierta.count(), 1);
        QCOMPARE(abierta.at(0).at(0).toString(), vdj);
        QVERIFY(procesos.corre(vdj));
        // The table holds only the stand-in: its pid is the one named.
        QCOMPARE(procesos.pid(vdj), std::optional<qint64>(p.processId()));
        // Already running when watching starts: known at once.
        plataforma::Procesos otro;
        otro.fijarTabla(tabla);
        otro.vigilar(vdj);
        QVERIFY(otro.corre(vdj));

        p.kill();
        QVERIFY(p.waitForFinished(prueba::kPlazoCuelgue));
        QTRY_COMPARE(cerrada.count(), 1);
        QVERIFY(!procesos.corre(vdj));
        QCOMPARE(abierta.count(), 1);
        QCOMPARE(procesos.pid(vdj), std::nullopt);
    }

    void simulado()
    {
        plataforma::Procesos procesos;
        QSignalSpy abierta(&procesos, &plataforma::Procesos::abierta);
        QSignalSpy cerrada(&procesos, &plataforma::Procesos::cerrada);
        procesos.simular(vdj, true);
        QCOMPARE(procesos.pid(vdj), std::nullopt);
        procesos.simular(vdj, true, 4321);
        QCOMPARE(abierta.count(), 2);
        QVERIFY(procesos.corre(vdj));
        QCOMPARE(procesos.pid(vdj), std::optional<qint64>(4321));
        // Watching after the test took over reads nothing from the system.
        procesos.vigilar(vdj);
        procesos.simular(vdj, false);
        QCOMPARE(cerrada.count(), 1);
        QVERIFY(!procesos.corre(vdj));
        QCOMPARE(procesos.pid(vdj), std::nullopt);
        QTest::qWait(50);
        QTRY_COMPARE(abierta.count(), 2);
    }
};

VRLN_TEST_MAIN(TstProcesos)
#include "tst_procesos.moc"
