#pragma once

class Programa;

namespace partes::pantallasSets {
// The set screen, shown for a set's section. The set builder's window and its sidebar come later:
// until then the set builder's part is not marked installed.
void instalar(Programa& programa);
} // namespace partes::pantallasSets
