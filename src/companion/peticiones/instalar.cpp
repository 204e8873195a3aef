/*
 * Lends the requests pane to the companion: an adapter over the requests model tells whether
 * requests are open and builds a new pane for each embedder. `instalar` creates it, connects it to
 * the shared neighbours and then marks the part.
 */
#include "companion/peticiones/instalar.h"

#include "base/programa.h"
#include "companion/columna/ventanacompanero.h"
#include "companion/peticiones/peticionescompactas.h"
#include "requests/peticiones.h"

namespace partes::peticionesCompa {

namespace {

// The night's requests as the companion embeds them: open while the public can send them.
class PeticionesDelCompanero final : public PeticionesColumna
{
public:
    explicit PeticionesDelCompanero(Peticiones& pet) : m_pet(pet)
    {
        connect(&pet, &Peticiones::abiertoChanged, this, &PeticionesColumna::abiertoChanged);
    }
    bool abierto() const override { return m_pet.abierto(); }
    QWidget* crearPanel(std::function<void(const PeticionBuscada&)> buscar) override
    {
        // The pane is created without a parent, so the caller has to place it and own it.
        return new PeticionesCompactas(PeticionesCompactas::Modelos::delPrograma(),
                                       PeticionesCompactas::buscarCon(m_pet, std::move(buscar)));
    }

private:
    Peticiones& m_pet;
};

} // namespace

void instalar(Programa& programa)
{
    auto& pet = programa.crear<PeticionesDelCompanero>(Programa::de<Peticiones>());
    VecinosCompanero::shared().peticiones.conectar(&pet);
    programa.marcar(Parte::peticiones);
}

} // namespace partes::peticionesCompa
