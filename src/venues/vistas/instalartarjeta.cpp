/*
 * Connects the DJ card, the night report, the fans and customers sheets and the offers layer to
 * the places that open them. Each small class here is a factory: it keeps references to the models
 * and builds a new view when crear() is called. instalar() creates the card's state and the
 * factories through Programa, then hands a pointer to each factory to the slot of the screen that
 * uses it. The screens thus depend on the factory interfaces and not on these views.
 */
#include "venues/vistas/instalartarjeta.h"

#include "app/avisos.h"
#include "app/cuenta.h"
#include "base/programa.h"
#include "karaoke/vistas/pantallaexterna.h"
#include "player/reproductor.h"
#include "requests/vistas/vecinospeticiones.h"
#include "ui/pieza.h"
#include "venues/tarjetaestado.h"
#include "venues/venues.h"
#include "venues/vistas/ofertasenpantalla.h"
#include "venues/vistas/selectorvenue.h"
#include "venues/vistas/vistaclientes.h"
#include "venues/vistas/vistafans.h"
#include "venues/vistas/vistainformenoche.h"
#include "venues/vistas/vistatarjeta.h"
#include "window/vecinosventana.h"

namespace partes::tarjetaDJ {

namespace {

// Each sheet it makes works on the same TarjetaEstado, so the card's state does not belong to any
// one dialog.
class HojaTarjeta final : public Hoja
{
public:
    HojaTarjeta(TarjetaEstado& e, Venues& venues, Avisos& avisos) : m_e(e), m_venues(venues), m_avisos(avisos) {}
    QDialog* crear(QWidget* padre) override { return new VistaTarjeta(m_e, m_venues, m_avisos, padre); }

private:
    TarjetaEstado& m_e;
    Venues& m_venues;
    Avisos& m_avisos;
};

// Apart from HojaVenue because its crear() also needs the profile whose night is reported, which
// is known when the sheet is asked for and not at start-up.
class HojaInforme final : public HojaInformeNoche
{
public:
    HojaInforme(Cuenta& cuenta, Venues& venues, Avisos& avisos) : m_cuenta(cuenta), m_venues(venues), m_avisos(avisos) {}
    QDialog* crear(const PerfilVenue& perfil, QWidget* padre) override
    {
        return new VistaInformeNoche(perfil, m_cuenta, m_venues, m_avisos, padre);
    }

private:
    Cuenta& m_cuenta;
    Venues& m_venues;
    Avisos& m_avisos;
};

// A sheet over the member's account and venues: the fans' notice, the customers.
template <class Vista>
class HojaVenue final : public Hoja
{
public:
    HojaVenue(Cuenta& cuenta, Venues& venues) : m_cuenta(cuenta), m_venues(venues) {}
    // A `Vista` used here must be a QDialog that can be built from the account, the venues and a
    // parent, in that order.
    QDialog* crear(QWidget* padre) override { return new Vista(m_cuenta, m_venues, padre); }

private:
    Cuenta& m_cuenta;
    Venues& m_venues;
};

// Unlike the sheets, crear() takes no parent, so whoever asks for the layer has to place it.
class PiezaOfertas final : public Pieza
{
public:
    PiezaOfertas(Venues& venues, Reproductor& rep) : m_venues(venues), m_rep(rep) {}
    QWidget* crear() override { return new OfertasEnPantalla(m_venues, m_rep); }

private:
    Venues& m_venues;
    Reproductor& m_rep;
};

} // namespace

void instalar(Programa& programa)
{
    // Created first because HojaTarjeta below keeps a reference to it.
    TarjetaEstado& e = programa.crear<TarjetaEstado>(Programa::de<Cuenta>());
    VecinosPeticiones::shared().tarjeta.conectar(
        &programa.crear<HojaTarjeta>(e, Programa::de<Venues>(), Programa::de<Avisos>()));
    VecinosSelectorVenue& selector = VecinosSelectorVenue::shared();
    selector.informe.conectar(
        &programa.crear<HojaInforme>(Programa::de<Cuenta>(), Programa::de<Venues>(), Programa::de<Avisos>()));
    selector.fans.conectar(&programa.crear<HojaVenue<VistaFans>>(Programa::de<Cuenta>(), Programa::de<Venues>()));
    selector.clientes.conectar(
        &programa.crear<HojaVenue<VistaClientes>>(Programa::de<Cuenta>(), Programa::de<Venues>()));
    // The offers' layer over the external screen, built before this part.
    Programa::de<PantallaExterna>().especiales.conectar(
        &programa.crear<PiezaOfertas>(Programa::de<Venues>(), Programa::de<Reproductor>()));
    // Marked last, when the connections above are already in place.
    programa.marcar(Parte::tarjetaDJ);
}

} // namespace partes::tarjetaDJ
