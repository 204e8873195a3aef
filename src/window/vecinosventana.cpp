/*
 * Reaches the window's neighbours and makes their widgets.
 */
#include "vecinosventana.h"
#include "base/programa.h"

VecinosVentana& VecinosVentana::shared()
{
    return Programa::de<VecinosVentana>();
}

QWidget* crearPieza(const Vecino<Pieza>& pieza)
{
    // Callers must check for null before placing it.
    return pieza ? pieza->crear() : nullptr;
}
