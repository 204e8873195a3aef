#include "venues/instalar.h"

#include "app/avisos.h"
#include "app/cuenta.h"
#include "base/programa.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "karaoke/karaokecomun.h"
#include "karaoke/modokaraoke.h"
#include "karaoke/vecinospantalla.h"
#include "requests/peticiones.h"
#include "venues/regiones.h"
#include "venues/venues.h"

namespace partes::venues {

namespace {

class LogoDeVenues final : public LogoVenue
{
public:
    explicit LogoDeVenues(Venues& v) : m_v(v) {}
    QImage logo() const override { return m_v.logoPantalla(); }
    QMetaObject::Connection alCambiar(QObject* contexto, std::function<void()> hacer) override
    {
        return QObject::connect(&m_v, &Venues::logoPantallaChanged, contexto, std::move(hacer));
    }

private:
    Venues& m_v;
};

} // namespace

void instalar(Programa& programa)
{
    Peticiones& peticiones = Programa::de<Peticiones>();
    Venues& venues = programa.crear<Venues>(Programa::de<Cuenta>(), peticiones, Programa::de<ModoKaraoke>(),
                                            Programa::de<Avisos>(), Programa::de<Catalogo>(),
                                            Programa::de<Descargas>());
    peticiones.venues.conectar(&venues);
    // Arriving customers' karaokes are fetched as karaokes, so they land in the karaoke folder.
    venues.karaoke.conectar(&Programa::de<BuscarKaraoke>());
    programa.crear<Regiones>(Programa::de<Cuenta>());
    // The external screen shows the active venue's logo.
    Programa::de<VecinosPantalla>().logoVenue.conectar(&programa.crear<LogoDeVenues>(venues));
    // Marked installed with the venue picker, which comes after the requests screen.
}

} // namespace partes::venues
