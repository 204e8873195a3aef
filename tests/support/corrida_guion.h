#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "support/plazos.h"

#include <memory>

#include <csignal>
#include <sys/types.h>

namespace prueba {

// One walkthrough phase run by a program of its own (the test build "vireluna_prueba", or the real
// "vireluna"), as a developer would start it: a test session, a phase, its own home and runtime
// folder (the instance lock lives there), offscreen on a 1920 × 1080 screen. A chain of runs of one
// object shares the home, so what one run leaves (playlists, downloads, settings) the next one finds.
// The test hosts the fakes; the run ends when the log has its end line, or at the bound.
class CorridaGuion
{
public:
    explicit CorridaGuion(QString programa) : m_programa(std::move(programa))
    {
        QDir().mkpath(home());
        QDir().mkpath(runtime());
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QJsonObject pantalla{{QStringLiteral("name"), QStringLiteral("prueba")},
                                   {QStringLiteral("x"), 0},
                                   {QStringLiteral("y"), 0},
                                   {QStringLiteral("width"), 1920},
                                   {QStringLiteral("height"), 1080},
                                   {QStringLiteral("logicalDpi"), 96},
                                   {QStringLiteral("logicalBaseDpi"), 96},
                                   {QStringLiteral("dpr"), 1}};
        QFile f(m_dir.filePath(QStringLiteral("pantallas.json")));
        if (f.open(QIODevice::WriteOnly))
            f.write(QJsonDocument(QJsonObject{{QStringLiteral("screens"), QJsonArray{pantalla}}}).toJson());
    }
    ~CorridaGuion() { terminar(); }
    CorridaGuion(const CorridaGuion&) = delete;
    CorridaGuion& operator=(const CorridaGuion&) = delete;

    QString home() const { return m_dir.filePath(QStringLiteral("home")); }
    QString runtime() const { return m_dir.filePath(QStringLiteral("run")); }
    // The program's folder in that home, named after the edition the runs are given.
    QString appSupport() const
    {
        const bool ostrial = m_extra.value(QStringLiteral("VRLN_PRUEBA_EDICION")) == QStringLiteral("ostrial");
        return home() + QStringLiteral("/Library/Application Support/")
               + (ostrial ? QStringLiteral("Sigmix") : QStringLiteral("Vireluna"));
    }
    QString log() const { return appSupport() + QStringLiteral("/guion.log"); }
    QString fotos() const { return appSupport() + QStringLiteral("/fotos"); }
    // Everything the program wrote on its standard output and error, for a failure's message.
    const QByteArray& salida() const { return m_salida; }

    // Variables for the next runs, beside the fixed ones (an empty value removes one).
    void poner(const QString& nombre, const QString& valor) { m_extra.insert(nombre, valor); }

    // Starts `fase` against the service at `api` (the REST base); false when the program did not start.
    bool empezar(const QString& fase, const QString& api)
    {
        terminar();
        QFile::remove(log());
        m_salida.clear();
        m_proceso = std::make_unique<QProcess>();
        m_proceso->setProcessEnvironment(entorno(fase, api));
        m_proceso->setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(m_proceso.get(), &QProcess::readyRead, m_proceso.get(),
                         [this] { m_salida += m_proceso->readAll(); });
        m_proceso->start(m_programa, {});
        return m_proceso->waitForStarted(kPlazoCuelgue);
    }

    // Launches the program a second time as the running one was (same home, runtime folder,
    // edition): a launch that finds it running asks it to reopen and leaves. Its exit code, or -1
    // when it did not end within the bound (only against a hang).
    int lanzarOtraVez(const QString& fase, const QString& api, int ms = kPlazoCuelgue)
    {
        QProcess otra;
        otra.setProcessEnvironment(entorno(fase, api));
        otra.setProcessChannelMode(QProcess::MergedChannels);
        otra.start(m_programa, {});
        QDeadlineTimer limite(ms);
        // On the event loop: the fakes this process hosts may be asked something meanwhile.
        while (otra.state() != QProcess::NotRunning && !limite.hasExpired())
            QTest::qWait(20);
        if (otra.state() != QProcess::NotRunning) {
            otra.kill();
            otra.waitForFinished(5'000);
            return -1;
        }
        m_salida += otra.readAll();
        return otra.exitStatus() == QProcess::NormalExit ? otra.exitCode() : -1;
    }

private:
    QProcessEnvironment entorno(const QString& fase, const QString& api) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home() + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home() + QStringLiteral("/.cache"));
        // The trash lives there too.
        env.insert(QStringLiteral("XDG_DATA_HOME"), home() + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"),
                   QStringLiteral("offscreen:configfile=") + m_dir.filePath(QStringLiteral("pantallas.json")));
        env.insert(QStringLiteral("VRLN_TOKEN_PRUEBA"), QStringLiteral("prueba"));
        env.insert(QStringLiteral("VRLN_API"), api);
        env.insert(QStringLiteral("VRLN_GUION"), fase);
        env.remove(QStringLiteral("VRLN_APPSUPPORT"));
        for (auto it = m_extra.cbegin(); it != m_extra.cend(); ++it) {
            if (it.value().isEmpty())
                env.remove(it.key());
            else
                env.insert(it.key(), it.value());
        }
        return env;
    }

public:

    // The log's lines once one of them is `fin` (or the program ended, or the bound passed). The bound
    // is only against a hang: a whole phase of the program may take minutes on a loaded two-core
    // machine.
    QStringList esperarLinea(const QString& fin, int ms = kPlazoCorrida)
    {
        QDeadlineTimer limite(ms);
        QStringList lineas;
        while (!limite.hasExpired()) {
            lineas = leerLog();
            if (lineas.contains(fin) || !m_proceso || m_proceso->state() == QProcess::NotRunning)
                break;
            QTest::qWait(50);
        }
        return leerLog();
    }

    QStringList leerLog() const
    {
        QFile f(log());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n');
    }

    // Ends the program by its process id, as the system asks a program to quit; true when it ended
    // within the bound (only against a hang; it is killed otherwise).
    bool terminar()
    {
        if (!m_proceso || m_proceso->state() == QProcess::NotRunning) {
            m_codigo = m_proceso && m_proceso->exitStatus() == QProcess::NormalExit ? m_proceso->exitCode() : -1;
            return true;
        }
        ::kill(static_cast<pid_t>(m_proceso->processId()), SIGTERM);
        // Waiting on the event loop: the fakes this process hosts answer what the quit order asks.
        QDeadlineTimer limite(kPlazoCuelgue);
        while (m_proceso->state() != QProcess::NotRunning && !limite.hasExpired())
            QTest::qWait(20);
        const bool termino = m_proceso->state() == QProcess::NotRunning;
        m_codigo = termino && m_proceso->exitStatus() == QProcess::NormalExit ? m_proceso->exitCode() : -1;
        if (!termino) {
            m_proceso->kill();
            m_proceso->waitForFinished(5'000);
        }
        m_salida += m_proceso->readAll();
        return termino;
    }
    // The exit code of the run terminar() ended; -1 when it died of a signal or had to be killed.
    int codigoSalida() const { return m_codigo; }

private:
    QString m_programa;
    QTemporaryDir m_dir;
    QHash<QString, QString> m_extra;
    std::unique_ptr<QProcess> m_proceso;
    QByteArray m_salida;
    int m_codigo = -1;
};

} // namespace prueba
