#pragma once

#include <functional>

class QWidget;

// Makes a card or row that opens something with a click a keyboard stop as well: Tab reaches it, the
// arrows go on to the next or previous card of its row or grid, Return, Enter or Space open it (before
// the window's own shortcuts for those keys), and a ring is drawn round it while it has the focus.
void abrirConTeclado(QWidget* tarjeta, std::function<void()> abrir);
