#include "player/instalar.h"

#include "app/avisos.h"
#include "app/comandos.h"
#include "app/cuenta.h"
#include "app/navegacion.h"
#include "app/producto.h"
#include "app/red.h"
#include "base/programa.h"
#include "catalogue/ajustes.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "platform/medios.h"
#include "player/preescucha.h"
#include "player/reproductor.h"
#include "player/tiempo.h"
#include "player/vecinosdelreproductor.h"

#include <algorithm>

namespace partes::reproductor {

namespace {
// The player as the menus and the global keys drive it.
class MandosDelReproductor final : public MandosReproductor
{
public:
    MandosDelReproductor(Reproductor& rep, PreEscucha& pre) : m_rep(rep), m_pre(pre) {}

    void reproducirPausar() override { m_rep.alternar(); }
    void siguiente() override { m_rep.siguiente(); }
    void anterior() override { m_rep.anterior(); }
    double volumen() const override { return m_rep.volumen(); }
    void fijarVolumen(double v) override { m_rep.setVolumen(float(std::clamp(v, 0.0, 1.0))); }
    std::optional<Tema> temaSonando() const override { return m_rep.actual(); }
    std::optional<Tema> temaPreEscucha() const override { return m_pre.tema(); }
    void preEscuchar(const Tema& tema) override { m_pre.escuchar(tema); }
    void pararPreEscucha() override { m_pre.parar(); }

private:
    Reproductor& m_rep;
    PreEscucha& m_pre;
};
} // namespace

void instalar(Programa& programa)
{
    Tiempo& tiempo = programa.crear<Tiempo>();
    auto& vecinos = programa.crear<VecinosDelReproductor>(Programa::de<Descargas>(), Programa::de<Catalogo>(),
                                                          Programa::de<Navegacion>(), Programa::de<Ajustes>(),
                                                          Programa::de<Red>());
    // Media keys and now playing: without a session bus the player works the same. It goes on the bus
    // when something first plays, not while the program starts.
    auto& ahora = programa.crear<plataforma::AhoraSonandoMpris>(Producto::actual(), Producto::nombre());
    Reproductor& rep = programa.crear<Reproductor>(FabricaMedios::delPrograma(), vecinos, &ahora, tiempo);
    PreEscucha& pre = programa.crear<PreEscucha>(FabricaMedios::delPrograma(), rep, vecinos, Programa::de<Avisos>());

    auto& mandos = programa.crear<MandosDelReproductor>(rep, pre);
    Programa::de<Comandos>().reproductor.conectar(&mandos);
    // The listening cache never prunes the track that plays.
    Programa::de<Descargas>().reproductor.conectar(&mandos);
    QObject::connect(&Programa::de<Cuenta>(), &Cuenta::detenerReproductor, &rep, &Reproductor::detener);
    programa.marcar(Parte::reproductor);
}

} // namespace partes::reproductor
