/*
 * Registers a factory that makes a new VistaMiVirtualDJ when the miVirtualDJ section asks for its
 * screen; Programa goes unused.
 */
#include "vdj/library/vistas/instalar.h"

#include "ui/pantallas.h"
#include "vdj/library/vistas/vistamivirtualdj.h"

namespace partes::pantallasBiblioteca {

void instalar(Programa&)
{
    pantallas::registrar(Seccion::Caso::miVirtualDJ,
                         [](const Seccion&, pantallas::Contexto&) -> QWidget* { return new VistaMiVirtualDJ(); });
}

} // namespace partes::pantallasBiblioteca
