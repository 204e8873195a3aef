// The VirtualDJ queue panel, connected to a fake plugin, with 5000 queued tracks: its queue list
// scrolled frame by frame while one visible row's download progress ticks 20 times a second, against
// the same panel holding 10 tracks, in the same run. Reports both frame times, their ratio, and how
// many rows one tick repaints.
//
//   cmake -S . -B build-bench -G Ninja -DVRLN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-bench bench_seccioncolavdj && build-bench/bench/bench_seccioncolavdj
#include "app/avisos.h"
#include "catalogue/descargas.h"
#include "companion/cola/listacolavdj.h"
#include "companion/cola/seccioncolavdj.h"
#include "console/arrastrecompa.h"
#include "console/vistas/latido.h"
#include "desplazamiento.h"
#include "medidas.h"
#include "platform/procesos.h"
#include "support/nucleo_prueba.h"
#include "support/plugin_vdj_falso.h"
#include "ui/apariencia.h"
#include "vdj/bridge/colavdj.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vivovdj.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QScrollBar>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

const int kMuchas = segunHumo(5000, 50);
constexpr int kPocas = 10;
constexpr int kPaso = 7;           // pixels scrolled per frame
constexpr int kRecorrido = 160;    // the scroll goes back and forth over this many pixels
constexpr int kCuadrosPorTic = 3;  // at 60 frames a second, 20 ticks a second

struct Entorno
{
    std::unique_ptr<NucleoPrueba> nucleo;
    std::unique_ptr<Descargas> dl;
    std::unique_ptr<plataforma::Procesos> procesos;
    std::unique_ptr<VivoVDJ> vivo;
    std::unique_ptr<PluginVDJFalso> plugin;
    std::unique_ptr<PuenteVDJ> puente;
    std::unique_ptr<ColaVDJ> cola;
    std::unique_ptr<ArrastreCompa> arrastre;
    std::unique_ptr<Latido> latido;
    std::unique_ptr<SeccionColaVDJ> seccion;
    QList<Tema> temas;
    std::vector<double> pocas;
    std::vector<double> muchas;
    double filasPorTic = 0;
};
Entorno* entorno = nullptr;

// Library tracks whose files are not there: never fetched ahead, so the queue stays still and only
// the ticks move.
Tema tema(int i)
{
    Tema t;
    t.origen = Origen::vdj;
    t.id = QStringLiteral("/no/existe/") + QString::number(i) + QStringLiteral(".mp3");
    t.titulo = QStringLiteral("Tema número ") + QString::number(i);
    t.artista = QStringLiteral("Artista ") + QString::number(i % 37);
    t.duracion = 180 + i % 90;
    return t;
}

// One frame: scroll a step, tick every third, then let the list paint what became dirty.
void cuadros(benchmark::State& estado, std::vector<double>& tiempos)
{
    // The row in sight over the whole scroll.
    ProgresoQueAvanza progreso(*entorno->dl, entorno->temas.at(4).clave());
    desplazarCuadros(estado, *entorno->seccion->lista()->verticalScrollBar(), kPaso, kRecorrido, tiempos, [&](int cuadro) {
        if (cuadro % kCuadrosPorTic == 0)
            progreso.tic();
    });
}

void BM_pocas(benchmark::State& estado)
{
    cuadros(estado, entorno->pocas);
}

void BM_muchas(benchmark::State& estado)
{
    if (entorno->cola->temas().size() < kMuchas) {
        entorno->cola->anadirTodos(entorno->temas.mid(kPocas));
        QApplication::processEvents();
    }
    cuadros(estado, entorno->muchas);
}

// Ticks alone, the list still: how many rows each tick paints.
void BM_soloProgreso(benchmark::State& estado)
{
    ListaColaVDJ& lista = *entorno->seccion->lista();
    int pintadas = 0;
    lista.delegado()->alPintar = [&pintadas](const Tema&) { ++pintadas; };
    {
        ProgresoQueAvanza progreso(*entorno->dl, entorno->temas.at(1).clave());
        entorno->filasPorTic = filasPorTic(estado, *lista.verticalScrollBar(), progreso, pintadas);
    }
    lista.delegado()->alPintar = {};
}

} // namespace

BENCHMARK(BM_pocas)->Iterations(vueltas(600))->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_muchas)->Iterations(vueltas(600))->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_soloProgreso)->Iterations(vueltas(200))->UseRealTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char* argv[])
{
    auto carpeta = casaAparteSinPantalla();
    QApplication app(argc, argv);
    aplicarAparienciaOscura(app);
    benchmark::Initialize(&argc, argv);

    Entorno e;
    entorno = &e;
    e.nucleo = std::make_unique<NucleoPrueba>();
    e.dl = std::make_unique<Descargas>(e.nucleo->avisos);
    e.procesos = std::make_unique<plataforma::Procesos>();
    e.procesos->simular(PuenteVDJ::bundle, false);
    e.vivo = std::make_unique<VivoVDJ>();
    e.plugin = std::make_unique<PluginVDJFalso>();
    if (!e.plugin->escuchar()) {
        std::fprintf(stderr, "the fake plugin could not listen\n");
        return 1;
    }
    e.puente = std::make_unique<PuenteVDJ>(*e.vivo, *e.procesos, e.nucleo->avisos);
    e.plugin->fijarEstado(PluginVDJFalso::estado(
        QStringLiteral("1.3.2"), {PluginVDJFalso::deck(1, QStringLiteral("Uno"), {}, QStringLiteral("/m/uno.mp3"), true, 10, 200),
                                  PluginVDJFalso::deck(2, QStringLiteral("Dos"), {}, QStringLiteral("/m/dos.mp3"), false, 0, 180)}));
    e.puente->arrancar();
    e.procesos->simular(PuenteVDJ::bundle, true);
    QDeadlineTimer limite(6000);
    while (!e.puente->conectado() && !limite.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!e.puente->conectado()) {
        std::fprintf(stderr, "the bridge did not connect to the fake plugin\n");
        return 1;
    }
    e.cola = std::make_unique<ColaVDJ>(*e.puente, *e.dl, e.nucleo->avisos, e.nucleo->preferencias);
    while (!e.cola->cargado())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    e.arrastre = std::make_unique<ArrastreCompa>(*e.dl);
    e.latido = std::make_unique<Latido>(*e.vivo);
    for (int i = 0; i < kMuchas; ++i)
        e.temas << tema(i);
    e.cola->anadirTodos(e.temas.mid(0, kPocas));
    e.seccion = std::make_unique<SeccionColaVDJ>(ModelosCola{e.puente.get(), e.cola.get(), e.dl.get(), nullptr, e.arrastre.get()},
                                                 *e.vivo, *e.latido);
    e.seccion->resize(360, 420);
    e.seccion->show();
    QApplication::processEvents();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double pocas = mediana(e.pocas);
    const double muchas = mediana(e.muchas);
    std::printf("\nQueue panel 360 x 420, list %d px high, %d px per frame, one row ticking every %d frames:\n",
                e.seccion->lista()->height(), kPaso, kCuadrosPorTic);
    std::printf("  %5d queued  %8.3f ms median frame\n", kPocas, pocas);
    std::printf("  %5d queued  %8.3f ms median frame\n", kMuchas, muchas);
    if (pocas > 0)
        std::printf("  ratio %d / %d = %.2f\n", kMuchas, kPocas, muchas / pocas);
    std::printf("  rows painted per progress tick, list still: %.2f\n", e.filasPorTic);

    e.seccion.reset();
    e.cola->terminarGuardado();
    return 0;
}
