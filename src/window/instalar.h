#pragma once

class Programa;

namespace partes::ventana {
// The main window as the shell's content, with the pieces the parts before it lend it.
void instalar(Programa& programa);
} // namespace partes::ventana
