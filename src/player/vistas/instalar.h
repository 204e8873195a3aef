#pragma once

class Programa;

namespace partes::pantallasReproductor {
// The video frame, the player bar's way back to a closed picture, and the history screen.
void instalar(Programa& programa);
} // namespace partes::pantallasReproductor
