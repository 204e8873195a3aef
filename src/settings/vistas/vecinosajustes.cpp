/*
 * Resolves the shared VecinosAjustes through Programa, where instalar() creates it.
 */
#include "settings/vistas/vecinosajustes.h"

#include "base/programa.h"

VecinosAjustes& VecinosAjustes::shared()
{
    return Programa::de<VecinosAjustes>();
}
