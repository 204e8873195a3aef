#pragma once

class Programa;

namespace partes::columnaCompa {
// The companion's content: the compact column (and, once built, the wide layout) as the main
// window's companion view.
void instalar(Programa& programa);
} // namespace partes::columnaCompa
