#include "community/vistas/instalar.h"

#include "base/programa.h"
#include "community/vistas/estantedjsquesigo.h"
#include "community/vistas/piezascomunidad.h"
#include "community/vistas/vecinoscomunidad.h"
#include "community/vistas/vistaareadjs.h"
#include "community/vistas/vistamiperfildj.h"
#include "community/vistas/vistaperfildj.h"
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
}

} // namespace partes::pantallasComunidad
