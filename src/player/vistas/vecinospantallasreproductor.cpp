/*
 * Fetches the shared set of neighbours from Programa by its type.
 */
#include "player/vistas/vecinospantallasreproductor.h"

#include "base/programa.h"

VecinosPantallasReproductor& VecinosPantallasReproductor::shared()
{
    return Programa::de<VecinosPantallasReproductor>();
}
