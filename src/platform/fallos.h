#pragma once

#include <QString>

namespace plataforma {

// The program's own crash report: when it dies of SIGSEGV, SIGBUS, SIGILL, SIGFPE or SIGABRT it writes
// a plain-text file (version, pid, time, signal, the failing thread's frames) and then dies of the same
// signal as it would have. The next start finds the file and sends it with the unclean-exit report.
// Everything the handler needs is prepared here, so that at the signal it only calls what is safe
// there (open, write, backtrace_symbols_fd, close). Builds with AddressSanitizer keep its own handler.
// Returns false when nothing was installed.
bool instalarInformeFallos(const QString& carpeta, const QString& version);

// The file the handler would write, once installed; empty otherwise.
QString archivoInformeFallos();

} // namespace plataforma
