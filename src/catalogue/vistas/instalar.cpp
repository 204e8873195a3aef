/*
 * Connects the catalogue's screens to the rest of the program at start. It lends the folder screen
 * a way to save playlists, registers how the folder and downloads screens are built for their
 * sections, and finally marks this part as installed.
 */
#include "catalogue/vistas/instalar.h"

#include "base/programa.h"
#include "catalogue/vistas/vecinospantallascatalogo.h"
#include "catalogue/vistas/vistacarpeta.h"
#include "catalogue/vistas/vistamisdescargas.h"
#include "playlists/misplaylists.h"
#include "ui/pantallas.h"

namespace partes::pantallasCatalogo {

namespace {
// A folder's tracks saved as one of the member's playlists.
class CreadorDeMisPlaylists final : public CreadorPlaylists
{
public:
    explicit CreadorDeMisPlaylists(MisPlaylists& mis) : m_mis(mis) {}
    // Only the id and name go back, so the caller needs to know nothing of MiPlaylist.
    PlaylistCreada crear(const QString& nombre, const QList<Tema>& temas, const QString& fuente,
                         const QString& enlace) override
    {
        const MiPlaylist p = m_mis.crear(nombre, temas, fuente, enlace);
        return {p.id, p.nombre};
    }

private:
    MisPlaylists& m_mis;
};
} // namespace

void instalar(Programa& programa)
{
    // What the member's playlists lend the folder screen.
    VecinosPantallasCatalogo& vecinos = programa.crear<VecinosPantallasCatalogo>();
    // The connection takes a bare address, so the adapter is created through the program rather
    // than as a local that would end with this function.
    vecinos.crearPlaylist.conectar(&programa.crear<CreadorDeMisPlaylists>(Programa::de<MisPlaylists>()));
    // Another folder picked while the folder screen shows is handed to the same screen.
    pantallas::registrar(
        Seccion::Caso::carpeta,
        [](const Seccion& seccion, pantallas::Contexto&) -> QWidget* {
            const CarpetaPool* carpeta = seccion.como<CarpetaPool>();
            // A section that carries no folder yields no screen.
            return carpeta ? new VistaCarpeta(*carpeta) : nullptr;
        },
        [](QWidget* pantalla, const Seccion& seccion) {
            auto* vista = qobject_cast<VistaCarpeta*>(pantalla);
            // Both casts must succeed; otherwise the screen keeps the folder it shows.
            if (const CarpetaPool* carpeta = seccion.como<CarpetaPool>(); vista && carpeta)
                vista->setCarpeta(*carpeta);
        });
    // The downloads section carries nothing the screen needs, so no update function is given.
    pantallas::registrar(Seccion::Caso::descargas,
                         [](const Seccion&, pantallas::Contexto&) -> QWidget* { return new VistaMisDescargas(); });
    programa.marcar(Parte::pantallasCatalogo);
}

} // namespace partes::pantallasCatalogo
