#pragma once

#include "base/vecino.h"
#include "ui/pieza.h"
#include "window/vecinosventana.h"

// What the requests screen takes from the parts built after it. A missing one leaves its place in
// the header empty ("Mi tarjeta" stays disabled) until that part connects it.
struct VecinosPeticiones
{
    static VecinosPeticiones& shared();

    // The DJ card editor, opened from "Mi tarjeta".
    Vecino<Hoja> tarjeta{"VistaPeticiones.tarjeta", Parte::tarjetaDJ};
    // The venue picker under the title.
    Vecino<Pieza> selectorVenue{"VistaPeticiones.selectorVenue", Parte::venues};
    // Karaoke mode's controls under the header's buttons.
    Vecino<Pieza> controlesKaraoke{"VistaPeticiones.controlesKaraoke", Parte::karaoke};
};
