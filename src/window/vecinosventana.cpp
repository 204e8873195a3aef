#include "vecinosventana.h"
#include "base/programa.h"

#include <QCoreApplication>

VecinosVentana& VecinosVentana::shared()
{
    return Programa::de<VecinosVentana>();
}
