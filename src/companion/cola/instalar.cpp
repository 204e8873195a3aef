/*
 * Creates the holder through which the queue panel's default constructor finds its borrowed parts.
 */
#include "companion/cola/instalar.h"

#include "base/programa.h"
#include "companion/cola/seccioncolavdj.h"

namespace partes::seccionColaVDJ {

void instalar(Programa& programa)
{
    programa.crear<VecinosSeccionColaVDJ>();
}

} // namespace partes::seccionColaVDJ
