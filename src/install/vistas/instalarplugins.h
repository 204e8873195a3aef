#pragma once

class Programa;

namespace partes::pantallasPlugins {
// The plugins' notice, settings rows, explanation sheet and placeholder, lent to the screens that
// place them; with them the plugins' part lends all it promised. Installed after those screens.
void instalar(Programa& programa);
} // namespace partes::pantallasPlugins
