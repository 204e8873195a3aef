#include "tracks/vistas/instalar.h"

#include "app/red.h"
#include "base/programa.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "tracks/vistas/vecinosbuscar.h"
#include "tracks/vistas/vistabuscar.h"
#include "ui/pantallas.h"
#include "vdj/library/mivirtualdj.h"

namespace partes::buscar {

void instalar(Programa& programa)
{
    // The screen's sources: the VirtualDJ library and the catalogue. Karaoke connects its own
    // neighbour when it is built.
    programa.crear<FuentesDelPrograma>(Programa::de<MiVirtualDJ>(), Programa::de<Catalogo>());
    programa.crear<VecinosBuscar>();
    // Every change of the window's query text reaches the screen, which searches after the typing
    // pause.
    pantallas::registrar(Seccion::Caso::buscar, [](const Seccion&, pantallas::Contexto& contexto) -> QWidget* {
        TextoBusqueda* q = &contexto.q;
        auto* vista = new VistaBuscar(q->texto(), Descargas::shared(), Red::shared());
        QObject::connect(q, &TextoBusqueda::textoChanged, vista, &VistaBuscar::setQ);
        return vista;
    });
    programa.marcar(Parte::buscar);
}

} // namespace partes::buscar
