#include "console/vistas/instalar.h"

#include "base/programa.h"
#include "console/vistas/latido.h"
#include "vdj/bridge/vivovdj.h"

namespace partes::pantallasConsola {

void instalar(Programa& programa)
{
    programa.crear<Latido>(VivoVDJ::shared());
}

} // namespace partes::pantallasConsola
