#pragma once

class Programa;

namespace partes::pantallasCompa {
// The companion's button in the full window's toolbar, and companion mode's hold on the main window.
void instalar(Programa& programa);
} // namespace partes::pantallasCompa
