#include "venues/vistas/instalartarjeta.h"

#include "app/avisos.h"
#include "app/cuenta.h"
#include "base/programa.h"
#include "requests/vistas/vecinospeticiones.h"
#include "venues/tarjetaestado.h"
#include "venues/venues.h"
#include "venues/vistas/vistatarjeta.h"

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

} // namespace

void instalar(Programa& programa)
{
    TarjetaEstado& e = programa.crear<TarjetaEstado>(Programa::de<Cuenta>());
    VecinosPeticiones::shared().tarjeta.conectar(
        &programa.crear<HojaTarjeta>(e, Programa::de<Venues>(), Programa::de<Avisos>()));
    // Not marked installed: the night report, the customers and the fans' notice are still to come.
}

} // namespace partes::tarjetaDJ
