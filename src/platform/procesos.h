#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <optional>

namespace plataforma {

// Running applications: whether one runs now, and when it starts or quits. An application is named
// by the Mac bundle identifier the program knows it by ("com.atomixproductions.virtualdj"); here
// each identifier maps to the names its processes have on this system. The process table is read on
// a timer, off the main thread.
class Procesos : public QObject
{
    Q_OBJECT
public:
    static Procesos& shared();
    explicit Procesos(QObject* parent = nullptr);
    ~Procesos() override;

    // Whether the application runs, as of the last look (the first vigilar() looks at once).
    bool corre(const QString& app) const;
    // The process of the application that runs now (the lowest number when it has several), read
    // from the process table at the call; what simular() gave once it was called. Nothing when none runs.
    std::optional<qint64> pid(const QString& app) const;
    // Starts following the application; its changes arrive as abierta() and cerrada().
    void vigilar(const QString& app);

    // How often the process table is read.
    void fijarIntervalo(std::chrono::milliseconds intervalo);

    // Test hook: from the first call on, the process table is no longer read, and each call acts as
    // the system's notice that the application started or quit (a repeated notice is sent again).
    // `pid` is what pid() answers while it runs (0: none).
    void simular(const QString& app, bool corre, qint64 pid = 0);
    // Test hook: the process table is read under `raizProc` instead of "/proc", so that a test sees
    // only its own processes, whatever else runs on the machine.
    void fijarTabla(const QString& raizProc);

    // Whether a process named `nombre` (its short name, or its program's file name) belongs to the
    // application.
    static bool esDe(const QString& app, const QString& nombre);
    // Whether the process `pid` of the table under `raizProc` belongs to the application.
    static bool procesoEsDe(const QString& app, qint64 pid, const QString& raizProc = QStringLiteral("/proc"));
    // The applications among `apps` that have a process in the table under `raizProc` ("/proc").
    static QSet<QString> buscar(const QStringList& apps, const QString& raizProc = QStringLiteral("/proc"));
    // The lowest-numbered process of the application in the table under `raizProc`.
    static std::optional<qint64> buscarPid(const QString& app, const QString& raizProc = QStringLiteral("/proc"));

Q_SIGNALS:
    void abierta(const QString& app);
    void cerrada(const QString& app);

private:
    void mirar();
    void aplicar(const QSet<QString>& corriendo);

    QStringList m_apps;
    QString m_tabla = QStringLiteral("/proc");
    QSet<QString> m_corriendo;
    QHash<QString, qint64> m_pidsSimulados;
    QTimer m_reloj;
    bool m_mirando = false;
    bool m_simulado = false;
};

} // namespace plataforma
