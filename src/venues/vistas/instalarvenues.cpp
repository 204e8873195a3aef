/*
 * Supplies the requests screen with its venue picker: a factory keeps the models the picker needs
 * and builds one each time crear() is called, with no parent.
 */
#include "venues/vistas/instalarvenues.h"

#include "app/avisos.h"
#include "app/perfil.h"
#include "base/programa.h"
#include "catalogue/catalogo.h"
#include "venues/regiones.h"
#include "requests/vistas/vecinospeticiones.h"
#include "venues/venues.h"
#include "venues/vistas/selectorvenue.h"

namespace partes::pantallasVenues {

namespace {

class PiezaSelector final : public Pieza
{
public:
    explicit PiezaSelector(const SelectorVenue::Modelos& m) : m_m(m) {}
    QWidget* crear() override { return new SelectorVenue(m_m, VecinosSelectorVenue::shared()); }

private:
    // Kept by value, since instalar() passes a temporary that is gone when the call ends.
    SelectorVenue::Modelos m_m;
};

} // namespace

void instalar(Programa& programa)
{
    VecinosPeticiones::shared().selectorVenue.conectar(&programa.crear<PiezaSelector>(SelectorVenue::Modelos{
        Programa::de<Venues>(), Programa::de<Regiones>(), Programa::de<Catalogo>(), Programa::de<Avisos>(), Programa::de<Perfil>()}));
    programa.marcar(Parte::venues);
}

} // namespace partes::pantallasVenues
