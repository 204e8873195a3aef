#pragma once

class Programa;

namespace partes::actualizador {
// The program's own updates: the check in the launch order, the menu's and the settings' check, and
// the install at quit. Its notice in the toolbar comes with the screens (pantallasActualizador).
void instalar(Programa& programa);
} // namespace partes::actualizador
