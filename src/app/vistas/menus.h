#pragma once

#include "app/comandos.h"

class QMenuBar;

// The whole menu bar: the program's menu, File, Controls, View and Help.
void construirMenus(QMenuBar& barra, Comandos& comandos = Comandos::shared());
