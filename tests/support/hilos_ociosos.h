#pragma once

#include "base/prioridadociosa.h"
#include "support/archivos_prueba.h"

#include <QDir>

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
