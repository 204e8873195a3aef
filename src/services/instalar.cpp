/*
 * Creates the likes store and the member's services inside the program, hands them the shared
 * objects they work with and connects them to the rest. Reading the likes file and starting the
 * messages are left to launch steps registered with Delegado, and the download counters refresh on
 * a signal of the account.
 */
#include "services/instalar.h"

#include "app/avisos.h"
#include "app/cuenta.h"
#include "app/delegado.h"
#include "app/estadovecinos.h"
#include "app/preferencias.h"
#include "app/red.h"
#include "base/programa.h"
#include "services/anuncios.h"
#include "services/medidor.h"
#include "services/megusta.h"
#include "services/mensajes.h"

namespace partes::meGusta {

void instalar(Programa& programa)
{
    MeGusta& megusta = programa.crear<MeGusta>(Programa::de<Cuenta>(), Programa::de<Avisos>(),
                                               Programa::de<EstadoVecinos>(), Programa::de<Red>());
    // The first frame does not wait for the file.
    Programa::de<Delegado>().conectar(Delegado::Paso::meGusta, [&megusta] { megusta.cargar(); });
    // Marked installed by the likes' screens, which lend the rows and the window their pieces.
}

} // namespace partes::meGusta

namespace partes::serviciosMiembro {

void instalar(Programa& programa)
{
    Cuenta& cuenta = Programa::de<Cuenta>();
    EstadoVecinos& estado = Programa::de<EstadoVecinos>();

    Anuncios& anuncios = programa.crear<Anuncios>(Programa::de<Preferencias>());
    // With `estado` as the receiver the connection ends when either object goes, so the captured
    // references are not used after that.
    QObject::connect(&anuncios, &Anuncios::cambiado, &estado,
                     [&anuncios, &estado] { estado.setAnunciosNoLeidos(anuncios.noLeidos()); });
    // The constructor emits nothing, so the first count is passed by hand: 0, as the feed is empty
    // until a load.
    estado.setAnunciosNoLeidos(anuncios.noLeidos());

    Mensajes& mensajes = programa.crear<Mensajes>(cuenta, Programa::de<Avisos>());
    QObject::connect(&mensajes, &Mensajes::actualChanged, &estado,
                     [&mensajes, &estado] { estado.setHayMensaje(mensajes.actual().has_value()); });
    Programa::de<Delegado>().conectar(Delegado::Paso::mensajes, [&mensajes] { mensajes.arrancar(); });

    Medidor& medidor = programa.crear<Medidor>(cuenta);
    QObject::connect(&cuenta, &Cuenta::refrescarMedidor, &medidor, &Medidor::refrescar);
}

} // namespace partes::serviciosMiembro
