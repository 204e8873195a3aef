/*
 * Builds the bridge's objects in the order they depend on each other, as each constructor takes
 * references to those made before it. Only the objects are made here: following VirtualDJ starts
 * when `Delegado` runs the `puenteVDJ` step, which calls `arrancar`.
 */
#include "vdj/bridge/instalar.h"

#include "app/avisos.h"
#include "app/comandos.h"
#include "app/cuenta.h"
#include "app/delegado.h"
#include "app/preferencias.h"
#include "base/programa.h"
#include "catalogue/descargas.h"
#include "platform/procesos.h"
#include "vdj/bridge/colavdj.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vivovdj.h"

namespace partes::puente {

namespace {
// Lets the account and the commands ask about the bridge through `EstadoPuente` alone. It holds a
// reference, so the bridge has to outlive it.
class EstadoDelPuente final : public EstadoPuente
{
public:
    explicit EstadoDelPuente(PuenteVDJ& puente) : m_puente(puente) {}
    bool abierto() const override { return m_puente.abierto(); }
    bool conectado() const override { return m_puente.conectado(); }

private:
    PuenteVDJ& m_puente;
};
} // namespace

void instalar(Programa& programa)
{
    auto& procesos = programa.crear<plataforma::Procesos>();
    VivoVDJ& vivo = programa.crear<VivoVDJ>();
    PuenteVDJ& puente = programa.crear<PuenteVDJ>(vivo, procesos, Programa::de<Avisos>());
    auto& estado = programa.crear<EstadoDelPuente>(puente);
    Programa::de<Cuenta>().puente.conectar(&estado);
    Programa::de<Comandos>().puente.conectar(&estado);
    Programa::de<Delegado>().conectar(Delegado::Paso::puenteVDJ, [&puente] { puente.arrancar(); });
    // The deck queue reads its file now; its screens lend it the long-track question.
    programa.crear<ColaVDJ>(puente, Programa::de<Descargas>(), Programa::de<Avisos>(), Programa::de<Preferencias>());
    programa.marcar(Parte::puente);
}

} // namespace partes::puente
