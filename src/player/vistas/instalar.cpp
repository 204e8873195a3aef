#include "player/vistas/instalar.h"

#include "base/programa.h"
#include "player/reproductor.h"
#include "player/vistas/cuadrovideo.h"
#include "player/vistas/vecinospantallasreproductor.h"
#include "player/vistas/vistahistorial.h"
#include "ui/pantallas.h"

namespace partes::pantallasReproductor {

void instalar(Programa& programa)
{
    Reproductor& rep = Programa::de<Reproductor>();
    programa.crear<CuadroVideo>(rep);
    // VirtualDJ's deck queue, the external screen and the heart: their parts connect them.
    programa.crear<VecinosPantallasReproductor>();
    pantallas::registrar(Seccion::Caso::historial,
                         [](const Seccion&, pantallas::Contexto&) { return new VistaHistorial(); });
    programa.marcar(Parte::pantallasReproductor);
}

} // namespace partes::pantallasReproductor
