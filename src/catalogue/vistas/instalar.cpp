#include "catalogue/vistas/instalar.h"

#include "base/programa.h"
#include "catalogue/vistas/vecinospantallascatalogo.h"
#include "catalogue/vistas/vistacarpeta.h"
#include "catalogue/vistas/vistamisdescargas.h"
#include "ui/pantallas.h"

namespace partes::pantallasCatalogo {

void instalar(Programa& programa)
{
    // What the member's playlists lend the folder screen; they connect it.
    programa.crear<VecinosPantallasCatalogo>();
    // Another folder picked while the folder screen shows is handed to the same screen.
    pantallas::registrar(
        Seccion::Caso::carpeta,
        [](const Seccion& seccion, pantallas::Contexto&) -> QWidget* {
            const CarpetaPool* carpeta = seccion.como<CarpetaPool>();
            return carpeta ? new VistaCarpeta(*carpeta) : nullptr;
        },
        [](QWidget* pantalla, const Seccion& seccion) {
            auto* vista = qobject_cast<VistaCarpeta*>(pantalla);
            if (const CarpetaPool* carpeta = seccion.como<CarpetaPool>(); vista && carpeta)
                vista->setCarpeta(*carpeta);
        });
    pantallas::registrar(Seccion::Caso::descargas,
                         [](const Seccion&, pantallas::Contexto&) -> QWidget* { return new VistaMisDescargas(); });
    programa.marcar(Parte::pantallasCatalogo);
}

} // namespace partes::pantallasCatalogo
