/*
 * Builds the walkthrough objects in dependency order and hooks them into the rest of the program.
 * The log comes first, then the app walkthrough, then the phase objects, each followed by its call
 * to poner, and last the set builder's pair. Two small adapters answer the playlists and the
 * bridge through the interfaces GuionesDeArranque and GuionEnCurso. The parts fetched with
 * Programa::de are expected to exist by the time this runs.
 */
#include "walkthroughs/instalar.h"

#include "app/avisos.h"
#include "app/cuenta.h"
#include "app/navegacion.h"
#include "app/preferencias.h"
#include "app/red.h"
#include "base/programa.h"
#include "catalogue/ajustes.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "community/areadjs.h"
#include "companion/modo.h"
#include "companion/navegador/arbolcompa.h"
#include "companion/navegador/listacompa.h"
#include "energy/analisisenergia.h"
#include "platform/procesos.h"
#include "player/preescucha.h"
#include "playlists/copiasplaylists.h"
#include "playlists/misplaylists.h"
#include "services/medidor.h"
#include "sets/missets.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/library/mivirtualdj.h"
#include "walkthroughs/guion.h"
#include "walkthroughs/guionapp.h"
#include "walkthroughs/guionapp_compadjs.h"
#include "walkthroughs/guionapp_compat.h"
#include "walkthroughs/guionapp_djs.h"
#include "walkthroughs/guionapp_comprobaciones.h"
#include "walkthroughs/guionapp_edicion.h"
#include "walkthroughs/guionapp_reabrir.h"
#include "walkthroughs/guionapp_playlists.h"
#include "walkthroughs/guionsigmix.h"
#include "walkthroughs/secuenciasigmix.h"

namespace partes::guiones {

namespace {

// Passes the playlists' start-up calls on to the two walkthroughs. It holds plain references, so
// both must outlive it. Only the set builder's run is told the phase name; the app's takes no
// argument.
class ArranqueConGuion final : public GuionesDeArranque
{
public:
    ArranqueConGuion(GuionApp& app, GuionSigmix& sigmix) : m_app(app), m_sigmix(sigmix) {}
    std::optional<QString> fase() const override { return Guion::fase(); }
    void correr() override { m_app.correr(); }
    void correrSigmix(const QString& fase) override { m_sigmix.correr(fase); }

private:
    GuionApp& m_app;
    GuionSigmix& m_sigmix;
};

// Asks Guion::fase() anew on every call and reduces it to yes or no, so no stored copy can fall
// out of step.
class GuionDelEntorno final : public GuionEnCurso
{
public:
    bool enGuion() const override { return Guion::fase().has_value(); }
};

} // namespace

void instalar(Programa& programa)
{
    // The log has to exist first: the walkthrough and phase objects below take it in their
    // constructors.
    Guion& guion = programa.crear<Guion>();
    GuionApp& app = programa.crear<GuionApp>(guion, Programa::de<MisPlaylists>(), Programa::de<Cuenta>(),
                                             Programa::de<Red>());
    programa
        .crear<FasesPlaylists>(FasesPlaylists::Modelos{guion, app, Programa::de<MisPlaylists>(),
                                                       Programa::de<CopiasPlaylists>(), Programa::de<Catalogo>(),
                                                       Programa::de<Descargas>(), Programa::de<PreEscucha>(),
                                                       Programa::de<Avisos>(), Programa::de<Cuenta>(), Programa::de<Red>()})
        .poner();
    programa
        .crear<ComprobacionesApp>(guion, app, Programa::de<MisPlaylists>(), Programa::de<CopiasPlaylists>(),
                                  Programa::de<Descargas>(), Programa::de<Ajustes>(), Programa::de<Preferencias>(),
                                  Programa::de<Cuenta>())
        .poner();
    programa.crear<FasesEdicion>(guion, app, Programa::de<Navegacion>(), Programa::de<Medidor>()).poner();
    programa
        .crear<FaseDJs>(guion, Programa::de<AreaDJs>(), Programa::de<MisPlaylists>(), Programa::de<Navegacion>(),
                        FaseDJs::Vistas::delPrograma())
        .poner(app);
    programa
        .crear<FaseCompaDJs>(guion, Programa::de<AreaDJs>(), Programa::de<Catalogo>(), Programa::de<ArbolCompa>(),
                             Programa::de<ListaCompa>())
        .poner(app);
    programa
        .crear<FaseCompat>(guion, Programa::de<MiVirtualDJ>(), Programa::de<PuenteVDJ>(), Programa::de<ListaCompa>(),
                           Programa::de<Preferencias>())
        .poner(app);
    Modo& modo = Programa::de<Modo>();
    // Both lambdas ask modo when they are called, so the window is the one of that moment and not
    // the one present during installation.
    programa
        .crear<FaseReabrir>(guion, [&modo] { return modo.ventana(); }, [&modo] { modo.esconderParaPrueba(); })
        .poner(app);
    GuionSigmix& sigmix = programa.crear<GuionSigmix>(guion, Programa::de<Modo>(), Programa::de<plataforma::Procesos>());
    SecuenciaSigmix& secuencia = programa.crear<SecuenciaSigmix>(guion, Programa::de<MiVirtualDJ>(),
                                                                 Programa::de<AnalisisEnergia>(), Programa::de<MisSets>(),
                                                                 Programa::de<Navegacion>());
    // Given before the hook below is connected, so a phase started through it finds its sequence.
    // The lambda only hands back the task; SecuenciaSigmix::correr takes the phase by value, so
    // the reference need not outlive the call. The sequence object itself must live as long as
    // sigmix can run.
    sigmix.ponerSecuencia([&secuencia](const QString& fase) { return secuencia.correr(fase); });
    // Connected once the phases are in place, because from here on the playlists can reach the
    // walkthroughs.
    Programa::de<MisPlaylists>().guiones.conectar(&programa.crear<ArranqueConGuion>(app, sigmix));
    Programa::de<PuenteVDJ>().guion.conectar(&programa.crear<GuionDelEntorno>());
    programa.marcar(Parte::guiones);
}

} // namespace partes::guiones
