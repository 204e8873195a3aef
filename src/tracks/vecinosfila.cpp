/*
 * Hands out the shared VecinosFila, which Programa finds by type.
 */
#include "tracks/vecinosfila.h"

#include "base/programa.h"

VecinosFila& VecinosFila::shared()
{
    return Programa::de<VecinosFila>();
}
