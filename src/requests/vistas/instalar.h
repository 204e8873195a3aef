#pragma once

class Programa;

namespace partes::pantallasPeticiones {
// The requests screen in its section, and the neighbours its header waits for (the DJ card, the venue
// picker and karaoke mode's controls).
void instalar(Programa& programa);
} // namespace partes::pantallasPeticiones
