#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <algorithm>

#include <signal.h>

// Child processes as tests watch them: whether one still runs, and cleaning up what a failed check
// would leave behind.
namespace prueba {

// A process counts as gone once it is reaped or only a zombie is left.
inline bool vivo(qint64 pid)
{
    QFile estado(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!estado.open(QIODevice::ReadOnly))
        return false;
    const QByteArray linea = estado.readAll();
    const qsizetype fin = linea.lastIndexOf(')');
    return fin >= 0 && linea.size() > fin + 2 && linea.at(fin + 2) != 'Z';
}

inline bool algunoVivo(const QList<qint64>& pids)
{
    return std::any_of(pids.begin(), pids.end(), [](qint64 p) { return vivo(p); });
}

inline bool todosVivos(const QList<qint64>& pids)
{
    return !pids.isEmpty() && std::all_of(pids.begin(), pids.end(), [](qint64 p) { return vivo(p); });
}

// Ends, at the end of a test, the processes a failed check would leave behind.
struct MatarAlSalir
{
    QList<qint64> pids;
    ~MatarAlSalir()
    {
        for (const qint64 pid : pids) {
            if (vivo(pid))
                ::kill(static_cast<pid_t>(pid), SIGKILL);
        }
    }
};

} // namespace prueba
