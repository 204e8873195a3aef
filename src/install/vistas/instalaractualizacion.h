#pragma once

class Programa;

namespace partes::pantallasActualizador {
// The update notice in the toolbar and the settings' check, after the window and the settings
// window they go into; marks the updates' part installed.
void instalar(Programa& programa);
} // namespace partes::pantallasActualizador
