#include "home/vistas/instalar.h"

#include "base/programa.h"
#include "home/vistas/vistainicio.h"
#include "ui/pantallas.h"

namespace partes::pantallasInicio {

void instalar(Programa& programa)
{
    // The developer variable is read once; the page opens its playlist once per run.
    programa.crear<AbrirAlArrancar>(qEnvironmentVariable("VRLN_ABRIR_PLAYLIST"));
    pantallas::registrar(Seccion::Caso::inicio, [](const Seccion&, pantallas::Contexto& contexto) -> QWidget* {
        return new VistaInicio(contexto.verAnuncios);
    });
}

} // namespace partes::pantallasInicio
