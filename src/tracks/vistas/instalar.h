#pragma once

class Programa;

namespace partes::buscar {
// The search screen over the window's query text.
void instalar(Programa& programa);
} // namespace partes::buscar
