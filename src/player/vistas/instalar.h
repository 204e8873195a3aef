#pragma once

class Programa;

namespace partes::pantallasReproductor {
// The video frame, what the player's screens take from later parts, and the history screen.
void instalar(Programa& programa);
} // namespace partes::pantallasReproductor
