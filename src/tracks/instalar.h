#pragma once

class Programa;

namespace partes::pistas {
// What the track rows take from later parts besides their models: the buttons and menu entries
// those parts lend.
void instalar(Programa& programa);
} // namespace partes::pistas
