#include "tracks/instalar.h"

#include "base/programa.h"
#include "tracks/vecinosfila.h"

namespace partes::pistas {

void instalar(Programa& programa)
{
    // The rows' buttons and menu entries of later parts; each connects its own when it is built.
    programa.crear<VecinosFila>();
    programa.marcar(Parte::pistas);
}

} // namespace partes::pistas
