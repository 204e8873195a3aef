#pragma once

#include "app/preferencias.h"

// The wide companion's pane switches, shared by the deck strip and the layout: at least one of the
// folder tree, the list and the side panel stays shown; the decks switch is free.
namespace VerPaneles {

// How many of the tree, the list and the side panel are shown.
int mostrados(const Preferencias& prefs);
// Flips `clave`; hiding one of the three counted panes while fewer than two are shown beeps and
// changes nothing. False when refused.
bool alternar(Preferencias& prefs, const Clave<bool>& clave, bool cuenta);

} // namespace VerPaneles
