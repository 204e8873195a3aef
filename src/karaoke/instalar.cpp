#include "karaoke/instalar.h"

#include "app/avisos.h"
#include "app/preferencias.h"
#include "base/programa.h"
#include "catalogue/catalogo.h"
#include "home/cola.h"
#include "karaoke/modokaraoke.h"
#include "player/reproductor.h"
#include "requests/peticiones.h"
#include "vdj/bridge/puentevdj.h"

namespace partes::karaoke {

void instalar(Programa& programa)
{
    ModoKaraoke& modo = programa.crear<ModoKaraoke>(Programa::de<Reproductor>(), Programa::de<Peticiones>(),
                                                     Programa::de<Preferencias>(), Programa::de<Avisos>(),
                                                     Programa::de<Catalogo>(), Programa::de<Cola>());
    QObject::connect(&Programa::de<PuenteVDJ>(), &PuenteVDJ::empezoEnAire, &modo, &ModoKaraoke::vdjEmpezo);
    // Not marked installed yet: the karaoke page and the external screen are still to come.
}

} // namespace partes::karaoke
