/*
 * Builds the frame ticker on the shared live state first, then a VecinosConsola, both through the
 * program object.
 */
#include "console/vistas/instalar.h"

#include "base/programa.h"
#include "console/vistas/latido.h"
#include "console/vistas/mixervdj.h"
#include "vdj/bridge/vivovdj.h"

namespace partes::pantallasConsola {

void instalar(Programa& programa)
{
    programa.crear<Latido>(VivoVDJ::shared());
    programa.crear<VecinosConsola>();
}

} // namespace partes::pantallasConsola
