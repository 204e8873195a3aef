#pragma once

namespace plataforma {

// Lowers the calling thread to the priority of background work (the Mac's "utility" class): it
// still runs on a busy machine, but gives way to the interface and to playback. Only for threads of
// a pool the caller owns: the change stays with the thread.
void prioridadDeFondo();

} // namespace plataforma
