#pragma once

class Programa;

namespace partes::reproductor {
// The player's clock, the main player with the system's media keys, and pre-listening; the menus
// and keys that drive them.
void instalar(Programa& programa);
} // namespace partes::reproductor
