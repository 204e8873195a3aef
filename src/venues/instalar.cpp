#include "venues/instalar.h"

#include "app/avisos.h"
#include "app/cuenta.h"
#include "base/programa.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "karaoke/karaokecomun.h"
#include "karaoke/modokaraoke.h"
#include "requests/peticiones.h"
#include "venues/venues.h"

namespace partes::venues {

void instalar(Programa& programa)
{
    Peticiones& peticiones = Programa::de<Peticiones>();
    Venues& venues = programa.crear<Venues>(Programa::de<Cuenta>(), peticiones, Programa::de<ModoKaraoke>(),
                                            Programa::de<Avisos>(), Programa::de<Catalogo>(),
                                            Programa::de<Descargas>());
    peticiones.venues.conectar(&venues);
    // Arriving customers' karaokes are fetched as karaokes, so they land in the karaoke folder.
    venues.karaoke.conectar(&Programa::de<BuscarKaraoke>());
    // Not marked installed yet: the venue selector, the wizard and the editor are still to come.
}

} // namespace partes::venues
