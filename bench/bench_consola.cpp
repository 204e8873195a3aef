// The whole VirtualDJ console (two big waveforms, both full decks and the mixer, 1500 × 620 points)
// drawn offscreen frame by frame while both decks play, through the real bridge talking to the fake
// plugin on 127.0.0.1. Each frame is one tick of the frame ticker and the paint it asks for. The
// baseline, in the same run and the same window, is an idle tick: both decks stopped, so the ticker
// draws nothing. Reports the median and 99th percentile main-thread time per frame, as a share of
// the 16.7 ms budget of a 60 Hz display and as a ratio to the idle tick.
//
//   cmake -S . -B build-bench -G Ninja -DVRLN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-bench bench_consola && build-bench/bench/bench_consola
#include "catalogue/descargas.h"
#include "console/arrastrecompa.h"
#include "console/caratulas.h"
#include "console/ondas.h"
#include "console/vistas/consolavdj.h"
#include "console/vistas/latido.h"
#include "console/vistas/mixervdj.h"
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
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QThread>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr QSize kTam(1500, 620);
constexpr double kPresupuesto = 1000.0 / 60;

// A waveform with a beat and moving mids, `segundos` long.
OndaBandas onda(double segundos)
{
    OndaBandas o;
    const int n = static_cast<int>(segundos * Ondas::porSegundo);
    for (int i = 0; i < n; ++i) {
        const double t = i / Ondas::porSegundo;
        o.bajos.append(std::fmod(t, 0.5) < 0.1 ? 1.0f : 0.35f);
        o.medios.append(static_cast<float>(0.45 + 0.35 * std::sin(t * 1.3)));
        o.agudos.append(std::fmod(t, 0.25) < 0.05 ? 0.8f : 0.3f);
    }
    return o;
}

// A file whose waveform the cache finds already computed.
void conOnda(const Ondas& ondas, const QString& ruta, double segundos)
{
    QFile audio(ruta);
    if (audio.open(QIODevice::WriteOnly))
        audio.write("no es sonido");
    audio.close();
    QDir().mkpath(ondas.carpeta());
    QFile archivo(ondas.carpeta() + u'/' + Ondas::nombreArchivo(ruta));
    if (archivo.open(QIODevice::WriteOnly))
        archivo.write(Ondas::aBytes(onda(segundos)));
}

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
    std::unique_ptr<Caratulas> caratulas;
    std::unique_ptr<Ondas> ondas;
    std::unique_ptr<Latido> latido;
    std::unique_ptr<VecinosConsola> vecinos;
    std::unique_ptr<QWidget> ventana;
    QString uno;
    QString dos;
    std::vector<double> tSonando;
    std::vector<double> tQuieto;
};
Entorno* entorno = nullptr;

// Both decks with every field plugin 1.3.0 reports, playing or stopped.
void ponerEstado(Entorno& e, bool sonando)
{
    QJsonObject a = PluginVDJFalso::con13(
        PluginVDJFalso::deck(1, QStringLiteral("Uno"), QStringLiteral("Ana"), e.uno, sonando, 42, 300));
    QJsonObject b = PluginVDJFalso::con13(
        PluginVDJFalso::deck(2, QStringLiteral("Dos"), QStringLiteral("Bea"), e.dos, sonando, 120, 280));
    a.insert(QStringLiteral("key"), QStringLiteral("Am"));
    b.insert(QStringLiteral("key"), QStringLiteral("5B"));
    e.plugin->fijarEstado(PluginVDJFalso::estado(QStringLiteral("1.3.0"), QJsonArray{a, b}));
    // The next state poll brings it (one a second at the slow rate).
    QDeadlineTimer limite(5000);
    while (!limite.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        const auto d = e.puente->deck(1);
        if (e.puente->conectado() && d && d->sonando == sonando)
            break;
    }
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

// One frame: the ticker's tick and the paint it asked for, as the event loop would run them.
double cuadro(Entorno& e)
{
    QElapsedTimer reloj;
    reloj.start();
    e.latido->tic();
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    return static_cast<double>(reloj.nsecsElapsed()) / 1e6;
}

void BM_consolaQuieta(benchmark::State& estado)
{
    Entorno& e = *entorno;
    ponerEstado(e, false);
    for (auto _ : estado)
        e.tQuieto.push_back(cuadro(e));
}

void BM_consolaSonando(benchmark::State& estado)
{
    Entorno& e = *entorno;
    ponerEstado(e, true);
    for (auto _ : estado) {
        e.tSonando.push_back(cuadro(e));
        // Frames come at the display's pace, so the positions move as they would on screen.
        QThread::usleep(2000);
    }
}

double percentil(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

} // namespace

BENCHMARK(BM_consolaQuieta)->Iterations(vueltas(600))->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_consolaSonando)->Iterations(vueltas(600))->UseRealTime()->Unit(benchmark::kMicrosecond);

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
        std::fprintf(stderr, "the fake plugin could not listen on 127.0.0.1\n");
        return 1;
    }
    e.puente = std::make_unique<PuenteVDJ>(*e.vivo, *e.procesos, e.nucleo->avisos);
    e.cola = std::make_unique<ColaVDJ>(*e.puente, *e.dl, e.nucleo->avisos, e.nucleo->preferencias);
    e.arrastre = std::make_unique<ArrastreCompa>(*e.dl);
    e.caratulas = std::make_unique<Caratulas>();
    e.ondas = std::make_unique<Ondas>(carpeta->path() + QStringLiteral("/ondas"));
    e.latido = std::make_unique<Latido>(*e.vivo);
    e.latido->fijarManual(true);
    e.vecinos = std::make_unique<VecinosConsola>();
    e.uno = carpeta->path() + QStringLiteral("/uno.mp3");
    e.dos = carpeta->path() + QStringLiteral("/dos.mp3");
    conOnda(*e.ondas, e.uno, 300);
    conOnda(*e.ondas, e.dos, 280);

    e.puente->arrancar();
    e.procesos->simular(PuenteVDJ::bundle, true);
    ponerEstado(e, false);
    if (!e.puente->conectado()) {
        std::fprintf(stderr, "the bridge did not reach the fake plugin\n");
        return 1;
    }
    const ModelosConsola m{{*e.puente, *e.vivo, *e.latido, *e.cola, *e.caratulas, *e.arrastre, e.nucleo->avisos}, *e.ondas};
    e.ventana = std::make_unique<QWidget>();
    auto* consola = new ConsolaVDJ(m, *e.vecinos, e.ventana.get());
    consola->setGeometry(QRect(QPoint(0, 0), kTam));
    e.ventana->resize(kTam);
    e.ventana->show();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double quieto = mediana(e.tQuieto);
    const double sonando = mediana(e.tSonando);
    const double p99 = percentil(e.tSonando, 0.99);
    std::printf("\nWhole console %d x %d points, main-thread time per frame (tick and paint):\n", kTam.width(),
                kTam.height());
    std::printf("  idle tick, decks stopped (baseline)  median %8.3f ms\n", quieto);
    std::printf("  both decks playing                   median %8.3f ms   p99 %8.3f ms\n", sonando, p99);
    std::printf("  share of the 16.7 ms budget          median %8.2f      p99 %8.2f\n", sonando / kPresupuesto,
                p99 / kPresupuesto);
    if (quieto > 0)
        std::printf("  ratio playing / idle tick            median %8.1f      p99 %8.1f\n", sonando / quieto, p99 / quieto);
    e.ventana.reset();
    return 0;
}
