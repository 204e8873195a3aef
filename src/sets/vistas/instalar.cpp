#include "sets/vistas/instalar.h"

#include "sets/vistas/vistasetsigmix.h"
#include "ui/pantallas.h"

namespace partes::pantallasSets {

void instalar(Programa&)
{
    // Another set gets a screen of its own, so the chosen track never carries over.
    pantallas::registrar(Seccion::Caso::set, [](const Seccion& seccion, pantallas::Contexto&) -> QWidget* {
        const QString* id = seccion.como<QString>();
        return id ? new VistaSetSigmix(*id) : nullptr;
    });
}

} // namespace partes::pantallasSets
