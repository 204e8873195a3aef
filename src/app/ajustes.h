#pragma once

#include <functional>

// Brings the settings window up, from the footer's menu, the set builder's footer and the downloads
// screen. The settings window installs how it is shown; until it does, nothing happens.
void abrirAjustes();
// Installs (or, with an empty function, removes) what abrirAjustes() does.
void fijarAbrirAjustes(std::function<void()> abrir);
// Whether a settings window has installed itself.
bool hayAjustes();
