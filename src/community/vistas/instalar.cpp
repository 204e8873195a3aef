#include "community/vistas/instalar.h"

#include "app/navegacion.h"
#include "base/programa.h"
#include "community/adaptadores.h"
#include "community/areadjs.h"
#include "community/enorden.h"
#include "community/vistas/areadjsventana.h"
#include "community/vistas/compartirplaylist.h"
#include "community/vistas/estantedjsquesigo.h"
#include "community/vistas/piezascomunidad.h"
#include "community/vistas/vecinoscomunidad.h"
#include "community/vistas/vistaareadjs.h"
#include "community/vistas/vistamiperfildj.h"
#include "community/vistas/vistaperfildj.h"
#include "community/vistas/vistaplaylistdj.h"
#include "companion/navegador/arbolcompa.h"
#include "companion/navegador/listacompa.h"
#include "home/vistas/vecinosinicio.h"
#include "ui/pantallas.h"
#include "venues/venues.h"

QDialog* HojaMiPerfilDJ::crear(QWidget* padre)
{
    return new VistaMiPerfilDJ(padre);
}

QWidget* PiezaDJsQueSigo::crear()
{
    return new EstanteDJsQueSigo();
}

QWidget* PanelCompartirDJ::crear(const QString& id, QWidget* padre)
{
    return new CompartirPlaylist(id, padre);
}

namespace {

// The own profile's photo goes up as every picture of the member does: through the venue model's one
// upload, which checks the file and says why it refused.
class SubidaVenues final : public SubidaImagen
{
public:
    explicit SubidaVenues(Venues& venues) : m_venues(venues) {}
    QCoro::Task<std::optional<QString>> subirImagen(QString archivo) override
    {
        return m_venues.subirImagen(std::move(archivo));
    }

private:
    Venues& m_venues;
};

} // namespace

namespace partes::pantallasComunidad {

void instalar(Programa& programa)
{
    auto& vecinos = programa.crear<VecinosComunidad>();
    // Lent ahead of the venue screens, which the upload belongs to.
    if (Venues* venues = Programa::buscar<Venues>())
        vecinos.subirImagen.conectar(&programa.crear<SubidaVenues>(*venues));
    pantallas::registrar(Seccion::Caso::areaDJs,
                         [](const Seccion&, pantallas::Contexto&) -> QWidget* { return new VistaAreaDJs(); });
    // No way to hand a shown profile another DJ: each DJ is a screen of its own, and the answer for
    // the one left behind lands nowhere.
    pantallas::registrar(Seccion::Caso::djPerfil, [](const Seccion& seccion, pantallas::Contexto&) -> QWidget* {
        const QString* dj = seccion.como<QString>();
        return dj ? new VistaPerfilDJ(*dj) : nullptr;
    });
    // Nor a shown playlist another: a new id loads from the start.
    pantallas::registrar(Seccion::Caso::djPlaylist, [](const Seccion& seccion, pantallas::Contexto&) -> QWidget* {
        const qint64* id = seccion.como<qint64>();
        return id ? new VistaPlaylistDJ(*id) : nullptr;
    });

    // The area is complete: what it lends the window, the navigation, the companion's browser, the
    // home page and the member's playlists.
    AreaDJs& area = Programa::de<AreaDJs>();
    Programa::de<Navegacion>().nombresDJs.conectar(&programa.crear<NombresDeDJs>(area));
    auto& comunidad = programa.crear<ComunidadDeCompa>(area, Programa::de<EnOrden>());
    Programa::de<ArbolCompa>().comunidad.conectar(&comunidad);
    Programa::de<ListaCompa>().comunidad.conectar(&comunidad);
    VecinosVentana& ventana = Programa::de<VecinosVentana>();
    ventana.areaDJs.conectar(&programa.crear<AreaDJsDeVentana>(area));
    ventana.hojaMiPerfilDJ.conectar(&programa.crear<HojaMiPerfilDJ>());
    if (VecinosInicio* inicio = VecinosInicio::buscar())
        inicio->djsQueSigo.conectar(&programa.crear<PiezaDJsQueSigo>());
    if (VecinosMiPlaylist* mis = Programa::buscar<VecinosMiPlaylist>())
        mis->compartir.conectar(&programa.crear<PanelCompartirDJ>());
    programa.marcar(Parte::comunidad);
}

} // namespace partes::pantallasComunidad
