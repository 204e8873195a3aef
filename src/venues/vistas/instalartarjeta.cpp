#include "venues/vistas/instalartarjeta.h"

#include "app/avisos.h"
#include "app/cuenta.h"
#include "base/programa.h"
#include "requests/vistas/vecinospeticiones.h"
#include "venues/tarjetaestado.h"
#include "venues/venues.h"
#include "venues/vistas/selectorvenue.h"
#include "venues/vistas/vistafans.h"
#include "venues/vistas/vistainformenoche.h"
#include "venues/vistas/vistatarjeta.h"
#include "window/vecinosventana.h"

namespace partes::tarjetaDJ {

namespace {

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

class HojaFans final : public Hoja
{
public:
    HojaFans(Cuenta& cuenta, Venues& venues) : m_cuenta(cuenta), m_venues(venues) {}
    QDialog* crear(QWidget* padre) override { return new VistaFans(m_cuenta, m_venues, padre); }

private:
    Cuenta& m_cuenta;
    Venues& m_venues;
};

} // namespace

void instalar(Programa& programa)
{
    TarjetaEstado& e = programa.crear<TarjetaEstado>(Programa::de<Cuenta>());
    VecinosPeticiones::shared().tarjeta.conectar(
        &programa.crear<HojaTarjeta>(e, Programa::de<Venues>(), Programa::de<Avisos>()));
    VecinosSelectorVenue& selector = VecinosSelectorVenue::shared();
    selector.informe.conectar(
        &programa.crear<HojaInforme>(Programa::de<Cuenta>(), Programa::de<Venues>(), Programa::de<Avisos>()));
    selector.fans.conectar(&programa.crear<HojaFans>(Programa::de<Cuenta>(), Programa::de<Venues>()));
    // Not marked installed: the customers' sheet and the specials on the external screen are still to come.
}

} // namespace partes::tarjetaDJ
