#include "community/vistas/instalar.h"

#include "base/programa.h"
#include "community/vistas/estantedjsquesigo.h"
#include "community/vistas/piezascomunidad.h"
#include "community/vistas/vecinoscomunidad.h"
#include "community/vistas/vistaareadjs.h"
#include "community/vistas/vistamiperfildj.h"
#include "community/vistas/vistaperfildj.h"
#include "ui/pantallas.h"

QDialog* HojaMiPerfilDJ::crear(QWidget* padre)
{
    return new VistaMiPerfilDJ(padre);
}

QWidget* PiezaDJsQueSigo::crear()
{
    return new EstanteDJsQueSigo();
}

namespace partes::pantallasComunidad {

void instalar(Programa& programa)
{
    // The photo's upload: the venues' part connects it.
    programa.crear<VecinosComunidad>();
    pantallas::registrar(Seccion::Caso::areaDJs,
                         [](const Seccion&, pantallas::Contexto&) -> QWidget* { return new VistaAreaDJs(); });
    // No way to hand a shown profile another DJ: each DJ is a screen of its own, and the answer for
    // the one left behind lands nowhere.
    pantallas::registrar(Seccion::Caso::djPerfil, [](const Seccion& seccion, pantallas::Contexto&) -> QWidget* {
        const QString* dj = seccion.como<QString>();
        return dj ? new VistaPerfilDJ(*dj) : nullptr;
    });
}

} // namespace partes::pantallasComunidad
