#include "sets/instalar.h"

#include "app/navegacion.h"
#include "base/programa.h"
#include "sets/missets.h"

namespace partes::sets {

namespace {
// A set's name, for the window's title and the log.
class NombresDeSets final : public NombraSecciones
{
public:
    explicit NombresDeSets(const MisSets& sets) : m_sets(sets) {}
    std::optional<QString> nombreDe(const Seccion& seccion) const override
    {
        const QString* id = seccion.como<QString>();
        if (seccion.caso != Seccion::Caso::set || !id)
            return std::nullopt;
        const auto s = m_sets.set(*id);
        return s ? std::optional<QString>(s->nombre) : std::nullopt;
    }

private:
    const MisSets& m_sets;
};
} // namespace

void instalar(Programa& programa)
{
    MisSets& sets = programa.crear<MisSets>();
    Programa::de<Navegacion>().nombresSets.conectar(&programa.crear<NombresDeSets>(sets));
    // Not marked installed: the set builder's screens and the energy measuring are still to come.
}

} // namespace partes::sets
