/*
 * Joins the energy measuring to the rest of the program: a single AnalisisEnergia is told to look
 * for work by the sets and by the library's refrescoTerminado signal, while decoded waveforms
 * reach the measurement by a separate path, through EnergiaEnOndas.
 */
#include "energy/instalar.h"

#include "base/programa.h"
#include "console/ondas.h"
#include "energy/analisisenergia.h"
#include "energy/energiaenondas.h"
#include "sets/missets.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/library/mivirtualdj.h"

namespace partes::energia {

namespace {
// Holds the analysis by reference without owning it, so the AnalisisEnergia passed in has to
// outlive this object.
class RevisaConAnalisis final : public RevisaEnergia
{
public:
    explicit RevisaConAnalisis(AnalisisEnergia& analisis) : m_analisis(analisis) {}
    void revisar() override { m_analisis.revisar(); }

private:
    AnalisisEnergia& m_analisis;
};
} // namespace

void instalar(Programa& programa)
{
    MisSets& sets = Programa::de<MisSets>();
    AnalisisEnergia& analisis = programa.crear<AnalisisEnergia>(Programa::de<PuenteVDJ>(), sets);
    sets.energia.conectar(&programa.crear<RevisaConAnalisis>(analisis));
    // A refreshed library may bring tracks to measure.
    QObject::connect(&Programa::de<MiVirtualDJ>(), &MiVirtualDJ::refrescoTerminado, &analisis, &AnalisisEnergia::revisar);
    // The deck tracks' waveforms measure their energy from the same decode.
    if (Ondas* ondas = Programa::buscar<Ondas>())
        ondas->acompanante.conectar(&programa.crear<EnergiaEnOndas>());
    programa.marcar(Parte::energia);
}

} // namespace partes::energia
