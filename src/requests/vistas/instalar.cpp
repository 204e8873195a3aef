#include "requests/vistas/instalar.h"

#include "base/programa.h"
#include "requests/vistas/vecinospeticiones.h"
#include "requests/vistas/vistapeticiones.h"
#include "ui/pantallas.h"

namespace partes::pantallasPeticiones {

void instalar(Programa& programa)
{
    // The DJ card, the venue picker and karaoke mode's controls: their parts connect them.
    programa.crear<VecinosPeticiones>();
    pantallas::registrar(Seccion::Caso::peticiones,
                         [](const Seccion&, pantallas::Contexto&) -> QWidget* { return new VistaPeticiones(); });
}

} // namespace partes::pantallasPeticiones
