/*
 * Creates the library's long-lived objects inside the program and hooks their start to steps of
 * the delegate, so that the scanning begins when those steps run and not here. The bridge's
 * refresh signal goes straight to MiVirtualDJ::refrescar.
 */
#include "vdj/library/instalar.h"

#include "app/cuenta.h"
#include "app/delegado.h"
#include "base/programa.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "platform/volumenes.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/library/carpetasvdj.h"
#include "vdj/library/mivirtualdj.h"

namespace partes::biblioteca {

void instalar(Programa& programa)
{
    // Created before the library, whose arrancar() connects to the mount watcher's signals.
    programa.crear<plataforma::VigiaMontajes>();
    MiVirtualDJ& biblioteca = programa.crear<MiVirtualDJ>();
    QObject::connect(&Programa::de<PuenteVDJ>(), &PuenteVDJ::refrescarBiblioteca, &biblioteca, &MiVirtualDJ::refrescar);
    Programa::de<Delegado>().conectar(Delegado::Paso::miVirtualDJ, [&biblioteca] { biblioteca.arrancar(); });
    programa.marcar(Parte::biblioteca);

    // The folders the booth plugin shows: the file's choice at launch, the service's at each sign-in.
    CarpetasVDJ& carpetas =
        programa.crear<CarpetasVDJ>(Programa::de<Cuenta>(), Programa::de<Catalogo>(), Programa::de<Descargas>());
    Programa::de<Delegado>().conectar(Delegado::Paso::carpetasVDJ, [&carpetas] { carpetas.arrancar(); });
    programa.marcar(Parte::carpetasVDJ);
}

} // namespace partes::biblioteca
