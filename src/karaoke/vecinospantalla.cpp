/*
 * Gives access to the VecinosPantalla that Programa::de supplies for that type.
 */
#include "karaoke/vecinospantalla.h"

#include "base/programa.h"

VecinosPantalla& VecinosPantalla::shared()
{
    return Programa::de<VecinosPantalla>();
}
