#pragma once

class Programa;

namespace partes::tarjetaDJ {
// The DJ card's model, and its sheet behind the requests screen's "Mi tarjeta"; the customers sheet
// behind the venue picker and the venue's offers over the external screen. Built after the requests
// screen, the venue model (the photo goes up through it) and the external screen.
void instalar(Programa& programa);
} // namespace partes::tarjetaDJ
