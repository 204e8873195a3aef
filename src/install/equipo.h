#pragma once

#include <QString>

// What the reports to the staff say of this computer, and how they cut long texts.
namespace equipo {

// "Linux · " and the distribution's name, where the Mac says "macOS" and its version.
QString sistema();
// The processor's machine name as the kernel gives it (uname: "x86_64", "aarch64").
QString maquina();
// The physical memory in whole gibibytes, rounded down.
qint64 ramGB();
// The "sistema" field of a comment: the system, then " · " and the computer's name when asked.
QString campoSistema(bool conEquipo);
// The "version" field: the running version, empty when the program has none.
QString campoVersion();

// The first or the last `n` characters of `texto`, counted as Unicode characters, so that a cut never
// splits one.
QString primeros(const QString& texto, qsizetype n);
QString ultimos(const QString& texto, qsizetype n);

} // namespace equipo
