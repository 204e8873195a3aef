#pragma once

#include <QByteArray>
#include <QFile>

// The process's memory figures for the benchmarks, from the kernel's status table.

// A field of /proc/self/status ("VmHWM:", "VmRSS:") in bytes; -1 when it cannot be read.
inline qint64 memoriaDeStatus(const char* campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& linea : f.readAll().split('\n')) {
        if (linea.startsWith(campo))
            return linea.mid(qstrlen(campo)).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

// Starts the peak ("VmHWM:") again from the present size; false where the kernel refuses.
inline bool reiniciarPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// Bytes a phase added at its peak over the process's size before it.
template <class F>
qint64 picoDe(F&& fase)
{
    reiniciarPico();
    const qint64 antes = memoriaDeStatus("VmRSS:");
    fase();
    return memoriaDeStatus("VmHWM:") - antes;
}
