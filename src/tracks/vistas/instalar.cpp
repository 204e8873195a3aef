#include "tracks/vistas/instalar.h"

#include "app/red.h"
#include "base/programa.h"
#include "catalogue/descargas.h"
#include "tracks/vistas/vistabuscar.h"
#include "ui/pantallas.h"

namespace partes::buscar {

void instalar(Programa& programa)
{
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
