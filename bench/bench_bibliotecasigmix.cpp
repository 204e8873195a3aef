// The set builder's library list: one full paint of the list holding 400 tracks against the same
// list holding 20 (only the rows in view should cost), and taking fresh levels for the same 400
// tracks (the reload while energy is measured) against replacing them with other tracks, in the
// same run. Reports the medians and their ratios.
//
//   cmake -S . -B build-bench -G Ninja -DVRLN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-bench bench_bibliotecasigmix && QT_QPA_PLATFORM=offscreen build-bench/bench/bench_bibliotecasigmix
#include "medidas.h"
#include "sets/vistas/filapistasigmix.h"
#include "support/nucleo_prueba.h"
#include "ui/apariencia.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

namespace {

// Times the list widget in two ways: repainting it untouched at two lengths, and handing its model
// a new list followed by a repaint. The tracks come from a generator whose output depends only on
// its arguments, so a reload can keep the same paths or change all of them. Each benchmark builds
// and shows its own list, then adds one time per round to a vector in the shared Entorno. main
// turns these into medians and ratios.
constexpr int kLista = 400;
constexpr int kPocas = 20;

// Two ways of writing a key plus an empty one, so the painted rows vary; the tracks take them in
// turn.
const QStringList kKeys{QStringLiteral("8A"), QStringLiteral("9A"), QStringLiteral("3B"), QStringLiteral("Am"),
                        QStringLiteral("F#m"), QString(), QStringLiteral("12B")};

// The folder decides which tracks these are, and energia only shifts their levels, so two calls
// with the same folder differ in nothing else.
QList<PistaVDJ> pistas(int n, const QString& carpeta, qint64 energia)
{
    QList<PistaVDJ> r;
    r.reserve(n);
    for (int i = 0; i < n; ++i) {
        PistaVDJ p;
        p.ruta = QStringLiteral("/Musica/%1/Tema %2.mp3").arg(carpeta).arg(i);
        p.titulo = QStringLiteral("Tema número %1 (Extended Mix)").arg(i);
        p.artista = QStringLiteral("Artista %1").arg(i % 97);
        p.genero = i % 3 ? QStringLiteral("House") : QString();
        // Stays between 110 and 139: track 5 gives 110 + 35 % 30 = 115.
        p.bpm = 110 + (i * 7) % 30;
        p.tono = kKeys.at(i % kKeys.size());
        p.duracion = 180 + i % 120;
        // Wraps within 0 to 10: with energia 1, track 12 gets 13 % 11 = 2.
        p.energia = (energia + i) % 11;
        r << p;
    }
    return r;
}

// One entry per round, in milliseconds, although the framework's own table is in microseconds.
struct Entorno
{
    std::vector<double> pintarPocas;
    std::vector<double> pintarLista;
    std::vector<double> niveles;
    std::vector<double> otras;
};
Entorno* entorno = nullptr;

// Shows the list and handles its pending events before the loop, so the first layout stays out of
// the samples.
void pintar(benchmark::State& estado, int n, std::vector<double>& tiempos)
{
    ListaPistasSigmix lista{ModelosSets{}};
    lista.resize(1000, 700);
    lista.modelo()->poner(pistas(n, QStringLiteral("A"), 1));
    lista.show();
    QApplication::processEvents();
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        // repaint draws before it returns, while update would only queue the work and leave it
        // outside the stopwatch.
        lista.viewport()->repaint();
        tiempos.push_back(reloj.nsecsElapsed() / 1e6);
    }
}

void BM_pintar20(benchmark::State& estado)
{
    pintar(estado, kPocas, entorno->pintarPocas);
}

void BM_pintar400(benchmark::State& estado)
{
    pintar(estado, kLista, entorno->pintarLista);
}

// A reload: the list given, then painted, with the rows' order either kept or not.
void recargar(benchmark::State& estado, bool mismas, std::vector<double>& tiempos)
{
    ListaPistasSigmix lista{ModelosSets{}};
    lista.resize(1000, 700);
    lista.modelo()->poner(pistas(kLista, QStringLiteral("A"), 1));
    lista.show();
    QApplication::processEvents();
    int vuelta = 0;
    for (auto _ : estado) {
        ++vuelta;
        // Built before the stopwatch starts, so making the strings is not measured. With mismas
        // the paths stay in folder A and track 0 has level 2 in round 2 and 3 in round 3;
        // otherwise the round number names the folder and no path repeats.
        QList<PistaVDJ> nuevas = pistas(kLista, mismas ? QStringLiteral("A") : QString::number(vuelta), vuelta);
        QElapsedTimer reloj;
        reloj.start();
        // Moved in, so the time does not include copying the list for the caller's sake.
        lista.modelo()->poner(std::move(nuevas));
        lista.viewport()->repaint();
        tiempos.push_back(reloj.nsecsElapsed() / 1e6);
    }
}

void BM_nivelesNuevos(benchmark::State& estado)
{
    recargar(estado, true, entorno->niveles);
}

void BM_otrasPistas(benchmark::State& estado)
{
    recargar(estado, false, entorno->otras);
}

} // namespace

BENCHMARK(BM_pintar20)->Iterations(vueltas(200))->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_pintar400)->Iterations(vueltas(200))->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_nivelesNuevos)->Iterations(vueltas(100))->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_otrasPistas)->Iterations(vueltas(100))->UseRealTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char* argv[])
{
    auto carpeta = casaAparteSinPantalla();
    QApplication app(argc, argv);
    aplicarAparienciaOscura(app);
    benchmark::Initialize(&argc, argv);
    NucleoPrueba nucleo;
    Entorno e;
    entorno = &e;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double pocas = mediana(e.pintarPocas);
    const double lista = mediana(e.pintarLista);
    const double niveles = mediana(e.niveles);
    const double otras = mediana(e.otras);
    std::printf("\nLibrary list 1000 x 700, one full paint, median times:\n");
    std::printf("  %3d tracks                 %8.3f ms\n", kPocas, pocas);
    std::printf("  %3d tracks                 %8.3f ms\n", kLista, lista);
    // A ratio near 1 means a paint costs the same however long the list is.
    if (pocas > 0)
        std::printf("  ratio %d / %d = %.2f\n", kLista, kPocas, lista / pocas);
    std::printf("A reload of %d tracks, given and painted:\n", kLista);
    std::printf("  same tracks, new levels    %8.3f ms\n", niveles);
    std::printf("  other tracks               %8.3f ms\n", otras);
    // Below 1, refreshing the levels of known tracks is cheaper than replacing the tracks.
    if (otras > 0)
        std::printf("  ratio same / other = %.2f\n", niveles / otras);
    return 0;
}
