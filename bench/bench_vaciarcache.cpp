// Emptying a listening cache of many files from the settings window: how long the main thread is
// held by Descargas::vaciarCache(), against deleting the same tree on the main thread, in the same
// run; and the whole time until the worker has deleted everything.
//
//   cmake -S . -B build-bench -G Ninja -DVRLN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-bench bench_vaciarcache && build-bench/bench/bench_vaciarcache
#include "catalogue/descargas.h"
#include "medidas.h"
#include "support/nucleo_prueba.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// With 300 files per entry the tree holds 6000 files of 16 KiB, about 94 MiB; with 10 per entry it
// holds 200 files.
constexpr int kEntradas = 20;
const int kArchivos = segunHumo(300, 10);
constexpr int kBytes = 16 * 1024;

// Each vector gets one sample per iteration, in milliseconds. vaciar and total are read from the
// same timer, so total includes vaciar. dl is built on nucleo's avisos and is declared after it,
// so it is destroyed first.
struct Entorno
{
    std::unique_ptr<NucleoPrueba> nucleo;
    std::unique_ptr<Descargas> dl;
    std::vector<double> plano;
    std::vector<double> vaciar;
    std::vector<double> total;
};
// The benchmark functions receive only their State, so main must set this before it runs them.
Entorno* entorno = nullptr;

// A cache folder of kEntradas entries of kArchivos files each, with its index when asked.
void llenar(const QString& carpeta, bool conIndice)
{
    const QByteArray datos(kBytes, 'x');
    QJsonObject indice;
    for (int e = 0; e < kEntradas; ++e) {
        const QString suya = carpeta + QStringLiteral("/pool_") + QString::number(e);
        QDir().mkpath(suya);
        for (int a = 0; a < kArchivos; ++a) {
            QFile f(suya + QStringLiteral("/parte") + QString::number(a));
            if (f.open(QIODevice::WriteOnly))
                f.write(datos);
        }
        // The index entry names only parte0 as the track's path, while its bytes cover the whole
        // folder: 300 files of 16384 bytes give 4915200. The key joins the origin and the id, as
        // in "pool:3".
        Tema t;
        t.id = QString::number(e);
        t.origen = Origen::pool;
        t.titulo = QStringLiteral("Tema ") + t.id;
        t.artista = QStringLiteral("Ana");
        t.ext = QStringLiteral("mp3");
        QJsonObject entrada;
        entrada.insert(QStringLiteral("ruta"), QString(suya + QStringLiteral("/parte0")));
        entrada.insert(QStringLiteral("uso"), static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
        entrada.insert(QStringLiteral("bytes"), static_cast<qint64>(kArchivos) * kBytes);
        entrada.insert(QStringLiteral("tema"), t.toJson());
        indice.insert(QString(QStringLiteral("pool:") + t.id), entrada);
    }
    if (conIndice) {
        QFile f(carpeta + QStringLiteral("/indice.json"));
        if (f.open(QIODevice::WriteOnly))
            f.write(QJsonDocument(indice).toJson());
    }
}

// removeRecursively takes the folder itself away, so each iteration has to build the tree again,
// with the clock paused. The separate QElapsedTimer keeps every sample, which the median in main
// needs.
void BM_borrarEnLaVentana(benchmark::State& estado)
{
    Entorno& e = *entorno;
    const QString carpeta = QDir::homePath() + QStringLiteral("/plano");
    for (auto _ : estado) {
        estado.PauseTiming();
        llenar(carpeta, false);
        estado.ResumeTiming();
        QElapsedTimer t;
        t.start();
        QDir(carpeta).removeRecursively();
        e.plano.push_back(t.nsecsElapsed() / 1e6);
    }
}

void BM_vaciarCache(benchmark::State& estado)
{
    Entorno& e = *entorno;
    for (auto _ : estado) {
        estado.PauseTiming();
        // The files and their index must be on disk before cargarCache reads them. The count check
        // stops the benchmark from reporting the time of emptying a cache that did not load.
        llenar(e.dl->carpetaEscuchar(), true);
        e.dl->cargarCache();
        if (e.dl->cacheEscuchar().size() != kEntradas)
            estado.SkipWithError("la caché no cargó");
        estado.ResumeTiming();
        QElapsedTimer t;
        t.start();
        e.dl->vaciarCache();
        // The first reading is taken as soon as the call returns, the second once no deletion is
        // pending. The 1 ms sleep keeps the wait from spinning, so total can overshoot by about
        // that much. Waiting here also keeps this deletion from overlapping the next refill.
        e.vaciar.push_back(t.nsecsElapsed() / 1e6);
        while (e.dl->borrandoAhora() > 0) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        e.total.push_back(t.nsecsElapsed() / 1e6);
    }
}

} // namespace

// Real time is what counts here: waiting on the disk and work done in another thread do not show
// in the main thread's CPU time.
BENCHMARK(BM_borrarEnLaVentana)->Iterations(vueltas(5))->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_vaciarCache)->Iterations(vueltas(5))->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[])
{
    // Declared first, so it outlives both the application and the Entorno, whose files lie under
    // the home folder.
    auto carpeta = casaAparte();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    Entorno e;
    entorno = &e;
    e.nucleo = std::make_unique<NucleoPrueba>();
    e.dl = std::make_unique<Descargas>(e.nucleo->avisos);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double plano = mediana(e.plano);
    const double vaciar = mediana(e.vaciar);
    std::printf("\n%d files of %d KiB, median times:\n", kEntradas * kArchivos, kBytes / 1024);
    std::printf("  deleting the tree on the main thread          %8.2f ms\n", plano);
    std::printf("  vaciarCache, main thread held                 %8.2f ms\n", vaciar);
    std::printf("  vaciarCache until the worker has deleted all  %8.2f ms\n", mediana(e.total));
    // Below 1, vaciarCache held the main thread for less time than the plain deletion: 5 ms
    // against 100 ms prints 0.050.
    if (plano > 0)
        std::printf("  ratio main thread held / delete on main thread = %.3f\n", vaciar / plano);
    return 0;
}
