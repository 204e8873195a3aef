/*
 * Fetches the shared neighbour slots through Programa, keeping no instance here.
 */
#include "requests/vistas/vecinospeticiones.h"

#include "base/programa.h"

VecinosPeticiones& VecinosPeticiones::shared()
{
    return Programa::de<VecinosPeticiones>();
}
