#pragma once

class Programa;

namespace partes::seccionColaVDJ {

// What the VirtualDJ queue panel holds of other parts, for the panels the companion builds.
void instalar(Programa& programa);

} // namespace partes::seccionColaVDJ
