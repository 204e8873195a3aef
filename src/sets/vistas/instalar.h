#pragma once

class Programa;

namespace partes::pantallasSets {
// The set screen, shown for a set's section, and the set builder's window body with its sidebar and
// library browser.
void instalar(Programa& programa);
} // namespace partes::pantallasSets
