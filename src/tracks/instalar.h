#pragma once

class Programa;

namespace partes::pistas {
// What the track rows follow besides their models: companion mode, for the pre-listen button.
void instalar(Programa& programa);
} // namespace partes::pistas
