/*
 * Creates the community's objects from services that other parts have already created. The
 * playback destination comes before EnOrden, which keeps a reference to it and so must not outlive
 * it.
 */
#include "community/instalar.h"

#include "app/avisos.h"
#include "app/comandos.h"
#include "app/cuenta.h"
#include "app/estadovecinos.h"
#include "app/navegacion.h"
#include "base/programa.h"
#include "community/adaptadores.h"
#include "community/areadjs.h"
#include "community/enorden.h"
#include "player/preescucha.h"
#include "player/reproductor.h"
#include "playlists/misplaylists.h"
#include "vdj/bridge/colavdj.h"

namespace partes::comunidad {

// Each dependency is looked up during this call, and Comandos' puente is dereferenced at once, so
// it must already be set.
void instalar(Programa& programa)
{
    programa.crear<AreaDJs>(Programa::de<Cuenta>(), Programa::de<Avisos>(), Programa::de<Navegacion>(),
                            Programa::de<MisPlaylists>(), Programa::de<EstadoVecinos>());
    auto& destino = programa.crear<DestinoDelPrograma>(Programa::de<Reproductor>(), Programa::de<PreEscucha>(),
                                                       Programa::de<ColaVDJ>());
    // The bridge's state as the bridge itself lends it, installed before this part.
    programa.crear<EnOrden>(*Programa::de<Comandos>().puente, Programa::de<EstadoVecinos>(), destino);
}

} // namespace partes::comunidad
