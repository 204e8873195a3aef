#pragma once

class Programa;

namespace partes::consola {
// The console's caches (waveforms, covers) and the key rules the library index filters with.
void instalar(Programa& programa);
} // namespace partes::consola
