#pragma once

#include "base/vecino.h"
#include "records/karaokebuscar.h"

// What the search screen takes from the parts built after it. Until karaoke is built the karaoke
// source searches the library and the engine, and shows their tracks as they come.
struct VecinosBuscar
{
    static VecinosBuscar& shared();

    Vecino<KaraokeBuscar> karaoke{"VistaBuscar.karaoke", Parte::karaoke};
};
