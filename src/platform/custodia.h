#pragma once

#include <QtGlobal>

class QProcess;

// Child processes that never outlive their run. Tools such as yt-dlp start tools of their own
// (ffmpeg, helpers that may leave the process group), and Linux gives nothing that ends a whole
// tree when the program quits, crashes or is killed. So each run goes under a small guardian: this
// program started again with a marker, which starts the real program as its only child, adopts every
// orphan below it (a subreaper), and ends the whole tree when the run ends, when it is asked to, or
// when the program dies (a parent-death signal, which also comes after a SIGKILL of the program).
namespace plataforma {

// Sets `proceso` (its program and arguments already given) to run under its guardian; then start()
// it as usual. What the run writes and its exit status reach the QProcess unchanged. Start it from
// the main thread: the parent-death signal follows the thread that started the process.
void custodiar(QProcess& proceso);

// Ends a run started under custodiar(), with everything below it. `pid` is QProcess::processId() of
// a process that still runs; the QProcess then finishes on its own.
void terminarCustodiado(qint64 pid);

} // namespace plataforma
