#pragma once

class Programa;

namespace partes::tarjetaDJ {
// The DJ card's model, and its sheet behind the requests screen's "Mi tarjeta". Built after the
// requests screen and the venue model (the photo goes up through it).
void instalar(Programa& programa);
} // namespace partes::tarjetaDJ
