#pragma once

#include "base/vecino.h"
#include "ui/pieza.h"

// What the shell and the core's screens show of later parts.
struct VecinosPantallasApp
{
    static VecinosPantallasApp& shared();

    // The main window's content.
    Vecino<Pieza> contenido{"Vireluna.contenido", Parte::ventana};
    // Today's download counters, over the member's footer.
    Vecino<Pieza> medidor{"PieUsuario.medidor", Parte::medidor};
};
