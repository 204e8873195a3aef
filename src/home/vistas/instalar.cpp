#include "home/vistas/instalar.h"

#include "base/programa.h"
#include "home/vistas/vecinosinicio.h"
#include "home/vistas/vistaexplorar.h"
#include "home/vistas/vistafiltro.h"
#include "home/vistas/vistainicio.h"
#include "ui/pantallas.h"

namespace partes::pantallasInicio {

void instalar(Programa& programa)
{
    // The developer variable is read once; the page opens its playlist once per run.
    programa.crear<AbrirAlArrancar>(qEnvironmentVariable("VRLN_ABRIR_PLAYLIST"));
    programa.crear<VecinosInicio>();
    pantallas::registrar(Seccion::Caso::inicio, [](const Seccion&, pantallas::Contexto& contexto) -> QWidget* {
        return new VistaInicio(contexto.verAnuncios);
    });
    pantallas::registrar(Seccion::Caso::explorar,
                         [](const Seccion&, pantallas::Contexto&) -> QWidget* { return new VistaExplorar(); });
    // Another filter opened while a filter shows is handed to the same screen: its order carries over.
    pantallas::registrar(
        Seccion::Caso::filtro,
        [](const Seccion& seccion, pantallas::Contexto&) -> QWidget* {
            const Filtro* f = seccion.como<Filtro>();
            return f ? new VistaFiltro(*f) : nullptr;
        },
        [](QWidget* pantalla, const Seccion& seccion) {
            auto* vista = qobject_cast<VistaFiltro*>(pantalla);
            if (const Filtro* f = seccion.como<Filtro>(); vista && f)
                vista->setFiltro(*f);
        });
}

} // namespace partes::pantallasInicio
