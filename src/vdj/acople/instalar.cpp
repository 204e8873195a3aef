/*
 * Has the program create three objects, two of them over the shared bridge, and then marks its
 * part. Recados comes first because AcopleTempo is given its address.
 */
#include "vdj/acople/instalar.h"

#include "app/cuenta.h"
#include "base/programa.h"
#include "catalogue/descargas.h"
#include "platform/recados.h"
#include "vdj/acople/acopletempo.h"
#include "vdj/acople/datosvdj.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vivovdj.h"

namespace partes::acople {

void instalar(Programa& programa)
{
    auto& recados = programa.crear<plataforma::Recados>();
    programa.crear<AcopleTempo>(PuenteVDJ::shared(), VivoVDJ::shared(), &recados);
    programa.crear<DatosVDJ>(PuenteVDJ::shared(), Cuenta::shared(), Descargas::shared());
    programa.marcar(Parte::acople);
}

} // namespace partes::acople
