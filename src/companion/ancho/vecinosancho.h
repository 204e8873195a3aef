#pragma once

#include "base/vecino.h"
#include "companion/cola/seccioncolavdj.h"
#include "ui/pieza.h"

// What the wide companion takes from parts built after it: the plugin's large placeholder where the
// decks would be, the plugin notice under the strip and the side panel's karaoke turns. Until a part
// is built its piece is left out.
class VecinosAncho
{
public:
    static VecinosAncho* delPrograma();

    Vecino<PlacaSinPuente> estadoSinPuente{"FranjaDecks.estadoSinPuente", Parte::plugins};
    Vecino<Pieza> avisoPlugin{"CompaneroAncho.avisoPlugin", Parte::plugins};
    Vecino<Pieza> karaoke{"SideView.karaoke", Parte::karaoke};
};
