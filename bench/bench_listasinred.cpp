// The filter screen's offline list over a 20 000-download index (every pool audio of one genre,
// matched by the folded genre, in key order) against a plain sort of the same keys, in the same run.
// Reports the medians and their ratio.
//
//   cmake -S . -B build-bench -G Ninja -DVRLN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-bench bench_listasinred && build-bench/bench/bench_listasinred
#include "catalogue/descargas.h"
#include "home/grupotema.h"
#include "medidas.h"
#include "support/nucleo_prueba.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Fills a download index with this many invented songs, then times two readings of it: the
// filtered offline list, and a copy and sort of its keys as the yardstick. Each iteration adds its
// own time to a vector in the shared Entorno, and main prints the medians and their ratio.
const int kBajadas = segunHumo(20000, 200);

struct Entorno
{
    std::unique_ptr<NucleoPrueba> nucleo;
    std::unique_ptr<Descargas> dl;
    std::vector<double> lista;
    std::vector<double> orden;
    qsizetype filas = 0;
};
Entorno* entorno = nullptr;

// The remainders by 5, 3 and 7 are independent, so every mix of origin, genre and format occurs.
// Pool, Reggaetón and audio coincide for 9,143 of 20,000 songs; i = 1 is one, i = 7 is a video.
void llenar(Descargas& dl)
{
    const QString musica = QDir::homePath() + QStringLiteral("/Music/Vireluna/");
    for (int i = 0; i < kBajadas; ++i) {
        Tema t;
        // Scatters the ids so songs do not arrive in key order: i = 1 gives 7919, i = 13 gives
        // 2944. The two numbers share no factor, so ids stay distinct while i is below 100003.
        t.id = QString::number(i * 7919 % 100003);
        t.origen = i % 5 ? Origen::pool : Origen::zenobra;
        t.titulo = QStringLiteral("Tema número ") + QString::number(i);
        t.artista = QStringLiteral("Artista ") + QString::number(i % 37);
        t.genero = i % 3 ? QStringLiteral("Reggaetón") : QStringLiteral("Salsa");
        t.esVideo = i % 7 == 0;
        t.ext = t.esVideo ? QStringLiteral("mp4") : QStringLiteral("mp3");
        dl.apuntar(t, t.clave(), musica + t.id + u'.' + t.ext);
    }
}

void BM_listaSinRed(benchmark::State& estado)
{
    OpcionesVisibles o;
    o.medio = QStringLiteral("audio");
    // Written without capital or accent while the songs carry Reggaetón, so a match depends on
    // folding both.
    o.campos = {{QStringLiteral("genero"), QStringLiteral("reggaeton")}};
    o.conectada = false;
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        // The first argument is empty, so the rows can come only from the download index.
        const QList<GrupoTema> r = visibles({}, o, *entorno->dl);
        entorno->lista.push_back(reloj.nsecsElapsed() / 1e6);
        entorno->filas = r.size();
        benchmark::DoNotOptimize(r.size());
    }
}

void BM_ordenarClaves(benchmark::State& estado)
{
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        // Copied afresh each time, so the sort never starts from the previous iteration's sorted
        // list; the copy is part of the yardstick.
        QStringList claves = entorno->dl->hechas().keys();
        std::sort(claves.begin(), claves.end());
        entorno->orden.push_back(reloj.nsecsElapsed() / 1e6);
        benchmark::DoNotOptimize(claves.size());
    }
}

} // namespace

BENCHMARK(BM_ordenarClaves)->Iterations(vueltas(40))->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_listaSinRed)->Iterations(vueltas(40))->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[])
{
    // Must precede llenar, which builds its paths from the home folder.
    auto carpeta = casaAparte();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    Entorno e;
    entorno = &e;
    e.nucleo = std::make_unique<NucleoPrueba>();
    e.dl = std::make_unique<Descargas>(e.nucleo->avisos);
    llenar(*e.dl);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double lista = mediana(e.lista);
    const double orden = mediana(e.orden);
    std::printf("\n%d downloads, median times:\n", kBajadas);
    std::printf("  sorting the index keys           %8.3f ms\n", orden);
    std::printf("  offline list (%lld rows)        %8.3f ms\n", static_cast<long long>(e.filas), lista);
    // Avoids dividing by zero; a 2 ms sort and a 5 ms list print 2.50.
    if (orden > 0)
        std::printf("  ratio offline list / sort = %.2f\n", lista / orden);
    return 0;
}
