#include "player/vistas/instalar.h"

#include "base/programa.h"
#include "player/reproductor.h"
#include "player/vistas/barrareproductor.h"
#include "player/vistas/cuadrovideo.h"
#include "player/vistas/vistahistorial.h"
#include "ui/pantallas.h"

namespace partes::pantallasReproductor {

void instalar(Programa& programa)
{
    Reproductor& rep = Programa::de<Reproductor>();
    CuadroVideo& cv = programa.crear<CuadroVideo>(rep);
    // The video frame lends the bar its way back to a closed picture.
    BarraReproductor::Vecinos& vb = BarraReproductor::vecinosDelPrograma();
    vb.videoOculto = [&cv] { return cv.oculto(); };
    vb.mostrarVideo = [&cv] { cv.mostrar(); };
    pantallas::registrar(Seccion::Caso::historial,
                         [](const Seccion&, pantallas::Contexto&) { return new VistaHistorial(); });
    programa.marcar(Parte::pantallasReproductor);
}

} // namespace partes::pantallasReproductor
