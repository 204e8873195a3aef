#include "platform/custodia.h"
#include "support/entorno.h"
#include "support/plazos.h"
#include "support/procesos_prueba.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

using prueba::algunoVivo;
using prueba::MatarAlSalir;
using prueba::todosVivos;

// A shell under its guardian that starts a child in its group and one in a session of its own,
// writes the three pids to `archivo`, then runs `despues`.
void arrancar(QProcess& p, const QString& archivo, const QString& despues)
{
    p.setProgram(QStringLiteral("/bin/sh"));
    p.setArguments({QStringLiteral("-c"),
                    QStringLiteral("sleep 100000 & a=$!; setsid sleep 100000 & b=$!; "
                                   "echo $$ $a $b > '%1.tmp'; mv '%1.tmp' '%1'; %2")
                        .arg(archivo, despues)});
    plataforma::custodiar(p);
    p.start();
}

QList<qint64> pidsDe(const QString& archivo)
{
    QFile f(archivo);
    QList<qint64> pids;
    if (!f.open(QIODevice::ReadOnly))
        return pids;
    for (const QByteArray& p : f.readAll().trimmed().split(' '))
        pids << p.toLongLong();
    return pids;
}

// The three pids once the shell has written them (empty when it never did).
QList<qint64> esperarPids(const QString& archivo)
{
    // The caller checks the count.
    static_cast<void>(QTest::qWaitFor([&archivo] { return pidsDe(archivo).size() == 3; }, prueba::kPlazoCuelgue));
    return pidsDe(archivo);
}

} // namespace

// The guardian of a child process: the run's tree ends with the run, however it ends; what the run
// says of itself (output, exit status) reaches the program unchanged.
class TstCustodia : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    void salidaYEstadoLleganIguales_data()
    {
        QTest::addColumn<QString>("orden");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<bool>("choca");
        QTest::newRow("bien") << "printf hola" << 0 << false;
        QTest::newRow("código") << "printf hola; exit 3" << 3 << false;
        QTest::newRow("señal") << "printf hola; kill -SEGV $$" << 0 << true;
    }
    void salidaYEstadoLleganIguales()
    {
        QFETCH(QString, orden);
        QFETCH(int, codigo);
        QFETCH(bool, choca);
        QProcess p;
        p.setProgram(QStringLiteral("/bin/sh"));
        p.setArguments({QStringLiteral("-c"), orden});
        plataforma::custodiar(p);
        p.start();
        QVERIFY(p.waitForFinished(prueba::kPlazoCuelgue));
        QCOMPARE(p.readAllStandardOutput(), QByteArray("hola"));
        QCOMPARE(p.exitStatus(), choca ? QProcess::CrashExit : QProcess::NormalExit);
        if (!choca)
            QCOMPARE(p.exitCode(), codigo);
    }

    // A program that cannot start ends the run at once, as a shell says so: status 127, no output.
    void programaQueNoExisteTermina()
    {
        QProcess p;
        p.setProgram(QStringLiteral("/no/existe"));
        plataforma::custodiar(p);
        p.start();
        QVERIFY(p.waitForFinished(prueba::kPlazoCuelgue));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 127);
        QVERIFY(p.readAllStandardOutput().isEmpty());
    }

    // Ended from the program: the run and both children, also the one that left the group.
    void terminarAcabaConTodo()
    {
        const QString archivo = m_dir.filePath(QStringLiteral("pids1"));
        QProcess p;
        arrancar(p, archivo, QStringLiteral("wait"));
        const QList<qint64> pids = esperarPids(archivo);
        const MatarAlSalir matar{pids};
        QVERIFY(todosVivos(pids));
        plataforma::terminarCustodiado(p.processId());
        QVERIFY(p.waitForFinished(prueba::kPlazoCuelgue));
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        QTRY_VERIFY(!algunoVivo(pids));
    }

    // A run that ends on its own leaves nothing behind either.
    void loQueDejaSeVaConLaEjecucion()
    {
        const QString archivo = m_dir.filePath(QStringLiteral("pids2"));
        QProcess p;
        arrancar(p, archivo, QStringLiteral("exit 0"));
        QVERIFY(p.waitForFinished(prueba::kPlazoCuelgue));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        const QList<qint64> pids = pidsDe(archivo);
        QCOMPARE(pids.size(), 3);
        const MatarAlSalir matar{pids};
        QTRY_VERIFY(!algunoVivo(pids));
    }

    // The guardian itself killed outright: the run goes with it.
    void sinGuardianNoSigue()
    {
        const QString archivo = m_dir.filePath(QStringLiteral("pids3"));
        QProcess p;
        arrancar(p, archivo, QStringLiteral("wait"));
        const QList<qint64> pids = esperarPids(archivo);
        const MatarAlSalir matar{pids};
        QVERIFY(todosVivos(pids));
        p.kill();
        QVERIFY(p.waitForFinished(prueba::kPlazoCuelgue));
        QTRY_VERIFY(!prueba::vivo(pids.at(0)));
    }
};

VRLN_TEST_MAIN(TstCustodia)
#include "tst_custodia.moc"
