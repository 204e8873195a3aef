#pragma once

#include "base/prioridadociosa.h"
#include "support/archivos_prueba.h"

#include <QDir>

#include <sched.h>
#include <unistd.h>

namespace prueba {

// Threads of this process at the system's idle priority (SCHED_IDLE, policy 5), from the kernel's
// table of each.
inline int hilosOciosos()
{
    int n = 0;
    const QDir tareas(QStringLiteral("/proc/self/task"));
    for (const QString& t : tareas.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QByteArray& linea : prueba::leer(tareas.filePath(t + QStringLiteral("/sched"))).split('\n')) {
            if (linea.startsWith("policy"))
                n += linea.split(':').value(1).trimmed() == "5";
        }
    }
    return n;
}

// Takes every thread of this process out of the system's idle class, once a test has checked that
// class: what the test waits for afterwards (workers ending at a quit, a helper's analysis) then
// waits for the work itself. At the idle class that work gets no processor while the machine is
// busy, so the wait would measure how busy the machine is. Answers the ids of the other threads
// moved (the calling thread's is left out).
inline QStringList despertarOciosos()
{
    QStringList otros;
    const QDir tareas(QStringLiteral("/proc/self/task"));
    const QString este = QString::number(::gettid());
    const sched_param normal{};
    for (const QString& t : tareas.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // A thread that ended meanwhile is simply not found.
        if (::sched_getscheduler(t.toInt()) == SCHED_IDLE && ::sched_setscheduler(t.toInt(), SCHED_OTHER, &normal) == 0
            && t != este)
            otros << t;
    }
    return otros;
}

// For a test of the scheduling itself: idle priority reaches the system's scheduler while this lives
// (the suite runs with only the mark, see base/prioridadociosa.h). Work done meanwhile at idle
// priority gets no processor while the machine is busy: keep it small.
class PrioridadDelSistema
{
public:
    PrioridadDelSistema() : m_antes(PrioridadOciosa::delSistema()) { PrioridadOciosa::usarLaDelSistema(true); }
    ~PrioridadDelSistema() { PrioridadOciosa::usarLaDelSistema(m_antes); }
    PrioridadDelSistema(const PrioridadDelSistema&) = delete;
    PrioridadDelSistema& operator=(const PrioridadDelSistema&) = delete;

private:
    bool m_antes;
};

} // namespace prueba
