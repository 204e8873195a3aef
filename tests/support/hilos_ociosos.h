#pragma once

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

} // namespace prueba
