/*
 * Fetches the shared screen hooks through Programa, not from a static here.
 */
#include "app/vistas/vecinospantallasapp.h"

#include "base/programa.h"

VecinosPantallasApp& VecinosPantallasApp::shared()
{
    return Programa::de<VecinosPantallasApp>();
}
