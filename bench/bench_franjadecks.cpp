// The wide companion's deck strip and side panel under a stream of 1,000 bridge states (four decks,
// positions moving on every state, a title or play state changing on one in fifty), with the layout
// shown, against the same states applied with no layout open, in the same run. Reports both times
// per state, their ratio, and how many card redraws the states caused.
//
//   cmake -S . -B build-bench -G Ninja -DVRLN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-bench bench_franjadecks && build-bench/bench/bench_franjadecks
#include "catalogue/descargas.h"
#include "companion/ancho/companeroancho.h"
#include "companion/ancho/franjadecks.h"
#include "companion/ancho/sidecola.h"
#include "companion/ancho/sideview.h"
#include "companion/ancho/tarjetadeck.h"
#include "companion/modo.h"
#include "console/arrastrecompa.h"
#include "console/vistas/latido.h"
#include "medidas.h"
#include "platform/procesos.h"
#include "player/medios_falsos.h"
#include "player/reproductor.h"
#include "player/tiempo.h"
#include "player/vecinos_falsos.h"
#include "support/nucleo_prueba.h"
#include "ui/apariencia.h"
#include "ui/instalar.h"
#include "vdj/bridge/colavdj.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vivovdj.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Both benchmarks replay one prebuilt list of this many states through aplicar, the closed one
// without a window and the other with the layout shown, so the gap between their times is what the
// layout costs. main builds the models and the list beforehand, shares them through the entorno
// pointer, and prints the per-state figures the benchmarks leave there.
const int kEstados = segunHumo(1000, 20);

// The bridge shows what it is given, as during a walkthrough.
struct GuionSiempre final : GuionEnCurso
{
    bool enGuion() const override { return true; }
};

// Members are destroyed in reverse order, so ancho goes before the models its panels refer to, and
// puente before vivo and procesos. Keep a new member below whatever its constructor takes by
// reference.
struct Entorno
{
    std::unique_ptr<NucleoPrueba> nucleo;
    std::unique_ptr<Descargas> dl;
    std::unique_ptr<plataforma::Procesos> procesos;
    std::unique_ptr<VivoVDJ> vivo;
    std::unique_ptr<PuenteVDJ> puente;
    GuionSiempre guion;
    std::unique_ptr<FabricaFalsa> fabrica;
    std::unique_ptr<VecinosFalsos> vecinos;
    std::unique_ptr<Tiempo> tiempo;
    std::unique_ptr<Reproductor> rep;
    std::unique_ptr<Modo> modo;
    std::unique_ptr<ColaVDJ> cola;
    std::unique_ptr<ArrastreCompa> arrastre;
    std::unique_ptr<Latido> latido;
    std::unique_ptr<CompaneroAncho> ancho;
    QList<EstadoVDJ> estados;
    double abierto = 0;
    double cerrado = 0;
    int redibujos = 0;
};
// Benchmark functions receive only a State, so they reach main's local Entorno through this
// pointer, which must be set before they run.
Entorno* entorno = nullptr;

// The result depends on i alone. Titles, paths and deck 2's play state follow i / 50, so they hold
// for fifty states and then change together: deck 1 goes from Tema 1-1 at i = 49 to Tema 1-2 at i
// = 50, when deck 2 also starts playing.
EstadoVDJ estado(int i)
{
    EstadoVDJ e;
    e.version = QStringLiteral("1.3.2");
    e.master = 1;
    e.grabando = true;
    // One second per state: i = 75 gives 00:01:15.
    e.grabTiempo = QStringLiteral("00:%1:%2").arg(i / 60 % 60, 2, 10, QChar(u'0')).arg(i % 60, 2, 10, QChar(u'0'));
    for (int n = 1; n <= 4; ++n) {
        DeckVDJ d;
        d.deck = n;
        // One state in fifty loads another song on one deck.
        d.titulo = QStringLiteral("Tema %1-%2").arg(n).arg((i / 50 + n) % 7);
        d.artista = QStringLiteral("Artista %1").arg(n);
        d.ruta = QStringLiteral("/m/%1-%2.mp3").arg(n).arg((i / 50 + n) % 7);
        d.cargado = true;
        d.sonando = n == 1 || (n == 2 && i / 50 % 2 == 1);
        d.audible = d.sonando;
        d.bpm = 120 + n;
        d.largo = 240;
        // Moves on every deck, playing or not, by the same 0.05 per state that aplicar passes to
        // recibir. At i = 999 it is 49.95, which leaves 190.05 of the 240.
        d.posicion = i * 0.05;
        d.falta = d.largo - d.posicion;
        d.key = QStringLiteral("8A");
        d.vu = (i % 10) / 10.0;
        e.decks << d;
    }
    return e;
}

// Sums the cards' own counters, so a caller needs the difference between two readings. The cast
// holds because the franja factory in BM_abierto builds a FranjaDecks.
int cambiosTarjetas()
{
    int n = 0;
    if (!entorno->ancho)
        return 0;
    for (TarjetaDeck* t : static_cast<FranjaDecks*>(entorno->ancho->franja())->tarjetas())
        n += t->cambios();
    return n;
}

// Returns milliseconds per state, averaged over all iterations: 600 ms in 3 iterations of 1,000
// states gives 0.2.
double aplicar(benchmark::State& estado)
{
    double total = 0;
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        for (int i = 0; i < kEstados; ++i) {
            const EstadoVDJ& e = entorno->estados.at(i);
            entorno->vivo->recibir(e, i * 0.05);
            entorno->puente->ponerPrueba(e);
            // Inside the timed part on purpose: work the state queued, such as repaints, is
            // charged to that state and not left to pile up.
            QApplication::processEvents();
        }
        total += reloj.nsecsElapsed() / 1e6;
    }
    return total / estado.iterations() / kEstados;
}

void BM_cerrado(benchmark::State& estado)
{
    // Drops a window left by an earlier run, so the closed figure does not depend on the order of
    // the benchmarks; the events it leaves are handled before timing starts.
    entorno->ancho.reset();
    QApplication::processEvents();
    entorno->cerrado = aplicar(estado);
}

void BM_abierto(benchmark::State& estado)
{
    Entorno& e = *entorno;
    // The window is built once and kept if this function runs again. All of this happens before
    // the timed loop in aplicar.
    if (!e.ancho) {
        CompaneroAncho::Modelos m{e.nucleo->preferencias, *e.modo, e.nucleo->avisos, {}, {}, {}, {}, {}, {}, {}, {}};
        m.franja = [&e](CompaneroAncho& yo) {
            return new FranjaDecks({*e.puente, *e.modo, e.nucleo->preferencias, e.nucleo->estado, *e.cola, *e.arrastre,
                                    e.nucleo->avisos, *e.vivo, *e.latido, nullptr, {}},
                                   &yo);
        };
        m.side = [&e](CompaneroAncho& yo) {
            const ModelosCola mc{e.puente.get(), e.cola.get(), e.dl.get(), nullptr, e.arrastre.get()};
            // mc is captured by copy because it ends with the outer lambda, while the inner one
            // can be called later. Its pointers still need the models to outlive the panel.
            return new SideView({e.nucleo->preferencias, e.nucleo->estado, false, [mc] { return new SideCola(mc); }, {},
                                 nullptr, nullptr, {}},
                                &yo);
        };
        // A plain label fills the tree's place, so no folder tree adds to the measured time.
        m.arbol = [](CompaneroAncho& yo) { return new QLabel(QStringLiteral("Carpetas"), &yo); };
        e.ancho = std::make_unique<CompaneroAncho>(m);
        e.ancho->resize(1600, 600);
        e.ancho->show();
        // Lets the first layout and paint happen before the card counters are read, so they are
        // not counted as redraws caused by states.
        QApplication::processEvents();
    }
    const int antes = cambiosTarjetas();
    e.abierto = aplicar(estado);
    e.redibujos = cambiosTarjetas() - antes;
}

} // namespace

// One iteration is a whole replay, so the library's table shows time per replay, while main prints
// time per state.
BENCHMARK(BM_cerrado)->Iterations(vueltas(3))->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_abierto)->Iterations(vueltas(3))->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[])
{
    // Comes before QApplication, which settles its platform plugin when it is constructed.
    auto carpeta = casaAparteSinPantalla();
    QApplication app(argc, argv);
    aplicarAparienciaOscura(app);
    benchmark::Initialize(&argc, argv);

    Entorno e;
    entorno = &e;
    e.nucleo = std::make_unique<NucleoPrueba>();
    partes::interfaz::instalar(e.nucleo->programa);
    e.dl = std::make_unique<Descargas>(e.nucleo->avisos);
    e.procesos = std::make_unique<plataforma::Procesos>();
    e.procesos->simular(PuenteVDJ::bundle, false);
    e.vivo = std::make_unique<VivoVDJ>();
    e.puente = std::make_unique<PuenteVDJ>(*e.vivo, *e.procesos, e.nucleo->avisos);
    e.puente->guion.conectar(&e.guion);
    e.fabrica = std::make_unique<FabricaFalsa>();
    e.vecinos = std::make_unique<VecinosFalsos>();
    e.tiempo = std::make_unique<Tiempo>();
    e.rep = std::make_unique<Reproductor>(*e.fabrica, *e.vecinos, nullptr, *e.tiempo);
    e.modo = std::make_unique<Modo>(*e.puente, *e.rep, e.nucleo->nav, e.nucleo->estado, e.nucleo->preferencias);
    e.cola = std::make_unique<ColaVDJ>(*e.puente, *e.dl, e.nucleo->avisos, e.nucleo->preferencias);
    // The queue finishes loading through the event loop, so it has to be pumped here; otherwise
    // that work would fall into the first timed states.
    while (!e.cola->cargado())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    e.arrastre = std::make_unique<ArrastreCompa>(*e.dl);
    e.latido = std::make_unique<Latido>(*e.vivo);
    // Built ahead so that string formatting stays out of the timings.
    for (int i = 0; i < kEstados; ++i)
        e.estados << estado(i);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The ratio prints as 0.00 when the closed benchmark was filtered out and left its time at
    // zero.
    std::printf("\nper state: closed %.4f ms, shown %.4f ms, ratio %.2f\n", e.cerrado, e.abierto,
                e.cerrado > 0 ? e.abierto / e.cerrado : 0.0);
    // The 3 repeats the count given at registration, so change both together. 240 redraws over 3 x
    // 1,000 states print as 0.080.
    std::printf("card redraws over %d states x 3 runs, 4 cards: %d (%.3f per state)\n", kEstados, e.redibujos,
                double(e.redibujos) / (3 * kEstados));
    // The window goes first, then the models, each before the objects it was built on.
    e.ancho.reset();
    e.latido.reset();
    e.arrastre.reset();
    e.cola.reset();
    e.modo.reset();
    return 0;
}
