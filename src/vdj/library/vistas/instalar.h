#pragma once

class Programa;

namespace partes::pantallasBiblioteca {
// The "Mi VirtualDJ" screen, for its section.
void instalar(Programa& programa);
} // namespace partes::pantallasBiblioteca
