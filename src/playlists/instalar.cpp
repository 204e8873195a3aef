#include "playlists/instalar.h"

#include "app/cuenta.h"
#include "app/estadovecinos.h"
#include "app/navegacion.h"
#include "app/red.h"
#include "base/programa.h"
#include "catalogue/descargas.h"
#include "playlists/copiasplaylists.h"
#include "playlists/cupotandas.h"
#include "playlists/misplaylists.h"
#include "playlists/soltar.h"

namespace partes::misPlaylists {

namespace {
// The name of one of the member's playlists, for the window's title and the log.
class NombresDeMisPlaylists final : public NombraSecciones
{
public:
    explicit NombresDeMisPlaylists(const MisPlaylists& mis) : m_mis(mis) {}
    std::optional<QString> nombreDe(const Seccion& seccion) const override
    {
        const QString* id = seccion.como<QString>();
        if (seccion.caso != Seccion::Caso::miPlaylist || !id)
            return std::nullopt;
        const auto p = m_mis.playlist(*id);
        return p ? std::optional<QString>(p->nombre) : std::nullopt;
    }

private:
    const MisPlaylists& m_mis;
};
} // namespace

void instalar(Programa& programa)
{
    Navegacion& nav = Programa::de<Navegacion>();
    MisPlaylists& mis = programa.crear<MisPlaylists>(Programa::de<Cuenta>(), Programa::de<Descargas>(), nav,
                                                    Programa::de<EstadoVecinos>(), Programa::de<Red>());
    nav.nombresMisPlaylists.conectar(&programa.crear<NombresDeMisPlaylists>(mis));
    CupoTandas& cupo = programa.crear<CupoTandas>();
    mis.copias.conectar(&programa.crear<CopiasPlaylists>(mis, Programa::de<Descargas>(), Programa::de<Red>(), cupo));
    // What drops onto the playlists reach of the console's drags.
    programa.crear<VecinosSoltar>();
    // Marked installed with its screens, which lend the window and the track rows their pieces.
}

} // namespace partes::misPlaylists
