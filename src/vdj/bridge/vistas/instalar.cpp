/*
 * Plugs the deck queue into the slots that other parts of the program leave for it. Each adapter
 * is created through Programa, built on the queue, the bridge or the row slots, and connected to
 * the slot it serves; the long-track question needs none of them.
 */
#include "vdj/bridge/vistas/instalar.h"

#include "base/programa.h"
#include "tracks/vecinosfila.h"
#include "vdj/bridge/colavdj.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vistas/avisofilas.h"
#include "vdj/bridge/vistas/botonmascola.h"
#include "vdj/bridge/vistas/mandosdecolavdj.h"
#include "vdj/bridge/vistas/menumascola.h"
#include "vdj/bridge/vistas/preguntalargo.h"

namespace partes::colaVDJ {

void instalar(Programa& programa)
{
    ColaVDJ& cola = Programa::de<ColaVDJ>();
    PuenteVDJ& puente = Programa::de<PuenteVDJ>();
    cola.pregunta.conectar(&programa.crear<PreguntaLargo>());
    Programa::de<VecinosPantallasReproductor>().cola.conectar(&programa.crear<MandosDeColaVDJ>(cola));
    VecinosFila& filas = Programa::de<VecinosFila>();
    filas.masCola.conectar(&programa.crear<BotonMasCola>(puente, cola));
    filas.menuMasCola.conectar(&programa.crear<MenuMasCola>(puente, cola));
    // Not connected to a slot: it receives the row slots themselves, along with the bridge.
    programa.crear<AvisoFilas>(puente, filas);
    programa.marcar(Parte::colaVDJ);
}

} // namespace partes::colaVDJ
