/*
 * Asks Programa for the shared neighbours, keeping no static here.
 */
#include "catalogue/vistas/vecinospantallascatalogo.h"

#include "base/programa.h"

VecinosPantallasCatalogo& VecinosPantallasCatalogo::shared()
{
    return Programa::de<VecinosPantallasCatalogo>();
}
