/*
 * Fetches the VecinosBuscar that the search installer created in the Programa.
 */
#include "tracks/vistas/vecinosbuscar.h"

#include "base/programa.h"

VecinosBuscar& VecinosBuscar::shared()
{
    return Programa::de<VecinosBuscar>();
}
