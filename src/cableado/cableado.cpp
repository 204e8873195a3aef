#include "cableado/cableado.h"
#include "cableado/primercuadro.h"

#include "admin/instalar.h"
#include "admin/vistas/instalar.h"
#include "app/cuenta.h"
#include "app/delegado.h"
#include "app/instalar.h"
#include "app/vistas/instalar.h"
#include "app/vistas/vireluna.h"
#include "base/programa.h"
#include "catalogue/instalar.h"
#include "catalogue/vistas/instalar.h"
#include "companion/ancho/instalar.h"
#include "companion/cola/instalar.h"
#include "companion/columna/instalar.h"
#include "companion/instalar.h"
#include "companion/navegador/instalar.h"
#include "companion/peticiones/instalar.h"
#include "companion/vistas/instalar.h"
#include "community/instalar.h"
#include "community/vistas/instalar.h"
#include "console/instalar.h"
#include "console/vistas/instalar.h"
#include "energy/instalar.h"
#include "home/instalar.h"
#include "home/vistas/instalar.h"
#include "install/informes/instalar.h"
#include "install/instalar.h"
#include "install/vistas/instalarplugins.h"
#include "install/instalaractualizador.h"
#include "install/vistas/instalaractualizacion.h"
#include "karaoke/instalar.h"
#include "karaoke/vistas/instalar.h"
#include "platform/adelantado.h"
#include "platform/instancia.h"
#include "platform/senales.h"
#include "player/instalar.h"
#include "player/medio.h"
#include "player/vistas/instalar.h"
#include "playlists/instalar.h"
#include "playlists/vistas/instalar.h"
#include "requests/instalar.h"
#include "requests/vistas/instalar.h"
#include "services/instalar.h"
#include "services/vistas/instalar.h"
#include "services/webs/instalar.h"
#include "sets/instalar.h"
#include "sets/vistas/instalar.h"
#include "settings/vistas/instalar.h"
#include "tracks/instalar.h"
#include "tracks/vistas/instalar.h"
#include "ui/instalar.h"
#include "vdj/acople/instalar.h"
#include "vdj/acople/vistas/instalar.h"
#include "vdj/bridge/instalar.h"
#include "vdj/bridge/vistas/instalar.h"
#include "vdj/library/instalar.h"
#include "vdj/library/vistas/instalar.h"
#include "venues/instalar.h"
#include "venues/vistas/instalartarjeta.h"
#include "venues/vistas/instalarvenues.h"
#include "walkthroughs/instalar.h"
#include "window/instalar.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

namespace cableado {

namespace {

// When the desktop draws no frame of the first window (kept hidden), the launch goes on after this.
constexpr std::chrono::milliseconds kSinCuadro{1500};

// The developer switch "VRLN_PRIMER_CUADRO=1", for the start-up benchmark: writes "cuadro" on standard
// output once the main window's first frame is drawn, then the longest pause of the event loop over
// the next three seconds ("pausa <ms>"), and quits.
class MedirArranque : public QObject
{
public:
    explicit MedirArranque(QWidget* ventana) : QObject(ventana) { ventana->installEventFilter(this); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint && !m_pintada) {
            m_pintada = true;
            // After the paint has reached the screen.
            QTimer::singleShot(0, this, [this] {
                std::printf("cuadro\n");
                std::fflush(stdout);
                medirPausas();
            });
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    void medirPausas()
    {
        auto* latido = new QTimer(this);
        latido->setTimerType(Qt::PreciseTimer);
        latido->setInterval(1);
        m_reloj.start();
        m_ultimo = 0;
        connect(latido, &QTimer::timeout, this, [this, latido] {
            const qint64 ahora = m_reloj.elapsed();
            m_pausa = std::max(m_pausa, ahora - m_ultimo);
            m_ultimo = ahora;
            if (ahora < 3000)
                return;
            latido->stop();
            std::printf("pausa %lld\n", static_cast<long long>(m_pausa));
            std::fflush(stdout);
            QCoreApplication::quit();
        });
        latido->start();
    }

    bool m_pintada = false;
    QElapsedTimer m_reloj;
    qint64 m_ultimo = 0;
    qint64 m_pausa = 0;
};

} // namespace

void instalarPrograma(Programa& programa)
{
    partes::nucleo::instalar(programa);
    partes::instalacion::instalar(programa);
    partes::catalogo::instalar(programa);
    partes::reproductor::instalar(programa);
    partes::puente::instalar(programa);
    partes::biblioteca::instalar(programa);
    partes::compa::instalar(programa);
    partes::plugins::instalar(programa);
    partes::misPlaylists::instalar(programa);
    partes::meGusta::instalar(programa);
    partes::consola::instalar(programa);
    partes::acople::instalar(programa);
    partes::inicio::instalar(programa);
    partes::sets::instalar(programa);
    partes::navegadorCompa::instalar(programa);
    partes::comunidad::instalar(programa);
    partes::energia::instalar(programa);
    partes::serviciosMiembro::instalar(programa);
    partes::admin::instalar(programa);
    partes::interfaz::instalar(programa);
    partes::pistas::instalar(programa);
    partes::pantallasConsola::instalar(programa);
    partes::seccionColaVDJ::instalar(programa);
    partes::pantallasAcople::instalar(programa);
    partes::pantallasApp::instalar(programa);
    partes::pantallasCatalogo::instalar(programa);
    partes::pantallasReproductor::instalar(programa);
    partes::buscar::instalar(programa);
    partes::pantallasBiblioteca::instalar(programa);
    partes::ventana::instalar(programa);
    partes::colaVDJ::instalar(programa);
    partes::pantallasCompa::instalar(programa);
    partes::columnaCompa::instalar(programa);
    partes::compaAncho::instalar(programa);
    partes::pantallasMisPlaylists::instalar(programa);
    partes::pantallasInicio::instalar(programa);
    partes::pantallasSets::instalar(programa);
    partes::pantallasServicios::instalar(programa);
    partes::pantallasMeGusta::instalar(programa);
    partes::pantallasAdmin::instalar(programa);
    partes::ventanaAjustes::instalar(programa);
    partes::peticiones::instalar(programa);
    partes::karaoke::instalar(programa);
    partes::venues::instalar(programa);
    // After the venue model, whose image upload the own DJ profile borrows.
    partes::pantallasComunidad::instalar(programa);
    partes::pantallasPeticiones::instalar(programa);
    partes::pantallasKaraoke::instalar(programa);
    partes::tarjetaDJ::instalar(programa);
    // The companion's requests pane reads karaoke mode and the venue store.
    partes::peticionesCompa::instalar(programa);
    // The venue picker, last of the venues: the model and the requests screen are in place.
    partes::pantallasVenues::instalar(programa);
    partes::informes::instalar(programa);
    partes::webs::instalar(programa);
    partes::actualizador::instalar(programa);
    partes::pantallasActualizador::instalar(programa);
    // The plugins' views fill places in the screens above.
    partes::pantallasPlugins::instalar(programa);
    // Last: the walkthroughs drive every other part.
    partes::guiones::instalar(programa);
}

void lanzar(Programa& programa, plataforma::InstanciaUnica& instancia)
{
    Vireluna& vireluna = Programa::de<Vireluna>();
    Delegado& delegado = Programa::de<Delegado>();
    QObject::connect(&instancia, &plataforma::InstanciaUnica::reabrir, &vireluna, &Vireluna::reabrir);
    auto& senales = programa.crear<plataforma::SenalesFin>();
    QObject::connect(&senales, &plataforma::SenalesFin::terminar, qApp, &QCoreApplication::quit);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &delegado, &Delegado::alTerminar);
    // The first window shows as soon as the stored session is known (it decides between signing in
    // and the main window, so the other never flashes); launching goes on from there.
    Cuenta& cuenta = Programa::de<Cuenta>();
    const auto mostrar = [&programa, &cuenta, &vireluna, &delegado] {
        // The main window's first covers ask for the TLS back end (every request does, even to a plain
        // address): loaded on a thread of its own while the window is built, not on the window thread
        // during its first show. The sign-in screen makes no request, and does not pay for the thread.
        if (cuenta.dentro())
            programa.crear<plataforma::Adelantado>(plataforma::Adelantado::Que::cifrado);
        vireluna.construirEscenas();
        // What the first frame does not need (the window icon, the launch order with the engine's
        // unpacking and the library, the media back end and its devices) starts once that frame is drawn.
        const auto despues = [&vireluna, &delegado] {
            vireluna.ponerIcono();
            delegado.alTerminarArranque();
            FabricaMedios::delPrograma().preparar();
        };
        QMainWindow* ventana = vireluna.ventanaPrincipal();
        if (!ventana) {
            QMetaObject::invokeMethod(&delegado, despues, Qt::QueuedConnection);
            return;
        }
        new PrimerCuadro(*ventana, despues, kSinCuadro);
        // Installed last, so it sees the paint first: the frame is reported before the work behind it.
        if (qEnvironmentVariable("VRLN_PRIMER_CUADRO") == QStringLiteral("1"))
            new MedirArranque(ventana);
    };
    if (cuenta.leida())
        mostrar();
    else
        QObject::connect(&cuenta, &Cuenta::sesionLeida, &vireluna, mostrar, Qt::SingleShotConnection);
}

} // namespace cableado
