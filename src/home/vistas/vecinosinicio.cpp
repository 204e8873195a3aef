/*
 * Finds the VecinosInicio by asking Programa for it by type.
 */
#include "home/vistas/vecinosinicio.h"

#include "base/programa.h"

VecinosInicio* VecinosInicio::buscar()
{
    return Programa::buscar<VecinosInicio>();
}
