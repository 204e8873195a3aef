#pragma once

class Programa;

namespace partes::pantallasApp {
// The application's shell with its menus, the global keys L and space, and what the session asks
// of the shell (attention, coming to the front, the sign-out notice).
void instalar(Programa& programa);
} // namespace partes::pantallasApp
