/*
 * Finds the program's registered VecinosComunidad, by way of Programa's lookup.
 */
#include "community/vistas/vecinoscomunidad.h"

#include "base/programa.h"

VecinosComunidad* VecinosComunidad::buscar()
{
    return Programa::buscar<VecinosComunidad>();
}
