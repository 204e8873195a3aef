/*
 * Runs the built program as a real process inside a temporary folder and judges it from outside,
 * by its exit status, its action log and its session mark file. lanzar() starts a run, and the
 * tests then poll registro() until the opening line is there. The mark file is present while the
 * program runs, is gone after an orderly quit and stays behind when the process is killed.
 */
#include "support/entorno.h"
#include "support/plazos.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The program itself, started as the system starts it, in a home folder of its own.
class TstProceso : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

    // Lies under the home folder that lanzar() passes in HOME.
    QString carpeta() const { return m_dir->filePath(QStringLiteral("home/Library/Application Support/Vireluna")); }

    QString registro() const
    {
        QFile f(carpeta() + QStringLiteral("/acciones.log"));
        // The file is read anew on each call, so a polling check sees lines as they are added. A
        // missing file gives an empty string, the normal case shortly after a launch.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    std::unique_ptr<QProcess> lanzar()
    {
        // Destroying a QProcess kills a process that is still running, so a test that stops early
        // leaves no program behind.
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Launches within one test share these folders, so a second one finds the first; another
        // test gets folders of its own.
        env.insert(QStringLiteral("HOME"), m_dir->filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir->filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir->filePath(QStringLiteral("config")));
        // Needs no screen.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("VRLN_TOKEN_PRUEBA"));
        p->setProcessEnvironment(env);
        p->setProgram(QStringLiteral(VRLN_BINARIO));
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Returns at once, so callers use waitForStarted() before they rely on the process.
        p->start();
        return p;
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QDir().mkpath(m_dir->filePath(QStringLiteral("home")));
        QDir().mkdir(m_dir->filePath(QStringLiteral("run")));
        // The XDG rules ask for a runtime folder that its owner alone can access, mode 0700.
        QFile::setPermissions(m_dir->filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void arrancaUnaVezYCierraBienAlPedirloElSistema()
    {
        auto primero = lanzar();
        QVERIFY(primero->waitForStarted());
        // A started process may not have done anything yet; the log line tells that the program
        // has opened.
        QTRY_VERIFY(registro().contains(QStringLiteral("— La app abrió (versión ")));
        QVERIFY(QFile::exists(carpeta() + QStringLiteral("/sesion-abierta.json")));

        // A second launch hands over to the running one and leaves.
        auto segundo = lanzar();
        QVERIFY(segundo->waitForFinished(prueba::kPlazoCuelgue));
        QCOMPARE(segundo->exitCode(), 0);
        QCOMPARE(primero->state(), QProcess::Running);
        // The second launch adds no opening line of its own.
        QCOMPARE(registro().count(QStringLiteral("— La app abrió")), 1);

        // Logout or shutdown: the quit order runs.
        ::kill(static_cast<pid_t>(primero->processId()), SIGTERM);
        QVERIFY(primero->waitForFinished(prueba::kPlazoCuelgue));
        // Without a handler SIGTERM would end the process by signal, which QProcess reports as
        // CrashExit. A normal exit with code 0 shows that the program quit by itself.
        QCOMPARE(primero->exitStatus(), QProcess::NormalExit);
        QCOMPARE(primero->exitCode(), 0);
        // Empty parts are skipped because a newline at the end of the log would otherwise make
        // last() an empty string.
        const QStringList lineas = registro().split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(lineas.last().endsWith(QStringLiteral("  — La app se cerró bien")));
        QVERIFY(!QFile::exists(carpeta() + QStringLiteral("/sesion-abierta.json")));
    }

    void unaEjecucionMatadaDejaSuMarca()
    {
        auto p = lanzar();
        QVERIFY(p->waitForStarted());
        QTRY_VERIFY(registro().contains(QStringLiteral("— La app abrió")));
        // Read before the kill, as processId() gives 0 once the process has ended.
        const qint64 pid = p->processId();
        // On Unix this sends SIGKILL, which a process cannot handle, so no quit code runs and the
        // mark file remains.
        p->kill();
        QVERIFY(p->waitForFinished(prueba::kPlazoCuelgue));
        QFile marca(carpeta() + QStringLiteral("/sesion-abierta.json"));
        QVERIFY(marca.open(QIODevice::ReadOnly));
        const QJsonObject o = QJsonDocument::fromJson(marca.readAll()).object();
        QCOMPARE(o.value(QStringLiteral("pid")).toInteger(), pid);
        QVERIFY(o.value(QStringLiteral("inicio")).toDouble() > 1.7e9);
        QVERIFY(!o.value(QStringLiteral("version")).toString().isEmpty());
        QVERIFY(!registro().contains(QStringLiteral("se cerró bien")));
    }

    // The state files are read before the action log opens: each one set aside still has its line
    // there, written when the log opened.
    void archivosDanadosEnElRegistro()
    {
        const QStringList archivos{QStringLiteral("mis-playlists.json"), QStringLiteral("mis-sets.json"),
                                   QStringLiteral("cola-virtualdj.json"), QStringLiteral("descargas.json"),
                                   QStringLiteral("descargas-fichas.json")};
        // The program has not run yet, so the test makes the folder itself.
        QDir().mkpath(carpeta());
        for (const QString& a : archivos) {
            QFile f(carpeta() + u'/' + a);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // An open brace followed by a bare word is not valid JSON.
            f.write("{roto");
        }
        auto p = lanzar();
        QVERIFY(p->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(registro().contains(QStringLiteral("— La app abrió")), 60000);
        for (const QString& a : archivos) {
            const QString ruta = carpeta() + u'/' + a;
            // The full path and the " (" after it are part of the search, so a line about one file
            // cannot be taken for another's.
            QTRY_VERIFY2_WITH_TIMEOUT(registro().contains(QStringLiteral("  Archivo dañado: ") + ruta + QStringLiteral(" (")),
                                      qPrintable(a + QStringLiteral(" → ") + registro()), 60000);
            QVERIFY(QFile::exists(ruta + QStringLiteral(".roto")));
        }
        ::kill(static_cast<pid_t>(p->processId()), SIGTERM);
        // The lines are counted after the process has ended, when it can add no more.
        QVERIFY(p->waitForFinished(60000));
        // Said once each, in this run.
        for (const QString& a : archivos)
            QCOMPARE(registro().count(QStringLiteral("Archivo dañado: ") + carpeta() + u'/' + a + QStringLiteral(" (")), 1);
    }
};

VRLN_TEST_MAIN(TstProceso)
#include "tst_proceso.moc"
