#pragma once

class Programa;

namespace partes::ventanaAjustes {
// The settings window, behind the menu item, the footer's menu and the downloads screen, and what it
// takes from the parts still to come.
void instalar(Programa& programa);
} // namespace partes::ventanaAjustes
