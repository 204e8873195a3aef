// The downloads screen over 5000 downloaded files while one download's progress ticks, against the
// same ticks with no screen, in the same run; a full rebuild of the list (a load or a rescan) against a change of the
// search text; and, over 20 000 and 50 000 files, a download that finishes with the screen shown
// against one progress tick there. Reports the medians and their ratios.
//
//   cmake -S . -B build-bench -G Ninja -DVRLN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-bench bench_misdescargas && QT_QPA_PLATFORM=offscreen build-bench/bench/bench_misdescargas
#include "app/red.h"
#include "app/seleccion.h"
#include "catalogue/ajustes.h"
#include "catalogue/descargas.h"
#include "catalogue/misdescargas.h"
#include "catalogue/vistas/vistamisdescargas.h"
#include "medidas.h"
#include "support/interfaz_prueba.h"
#include "ui/apariencia.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

// Fixed once at start-up; `main` fills the shared store with this many files and prints the same
// number, so the report names the size that really ran.
const int kArchivos = segunHumo(5000, 50);

// What `main` builds once and the first four benchmarks share. Members are destroyed in reverse
// order, so the view, declared after the stores it refers to, goes before them; keep `vista` below
// them.
struct Entorno
{
    std::unique_ptr<InterfazPrueba> nucleo;
    std::unique_ptr<Descargas> dl;
    std::unique_ptr<Ajustes> aj;
    std::unique_ptr<Red> red;
    std::unique_ptr<VistaMisDescargas> vista;
    std::vector<double> sinPantalla;
    std::vector<double> conPantalla;
    std::vector<double> reconstruir;
    std::vector<double> filtrar;
    // Rebuilds of the list's model during the ticks with the screen shown, as a difference of two
    // readings of its counter.
    int reconstruccionesPorTics = 0;
};
// Benchmark functions receive only their `State`, so they reach the shared objects through this
// pointer to a local of `main`, set before the benchmarks run.
Entorno* entorno = nullptr;

// The medians of one size of the finished-download case.
struct Terminadas
{
    double terminada = 0;
    double tic = 0;
};
// Keyed by the number of files, so the report comes out in ascending size; running a size again
// replaces its entry.
std::map<int, Terminadas> terminadas;

// `n` files recorded as downloaded in `dl`, under the run's music folder.
void llenar(Descargas& dl, int n, const QString& prefijo = {})
{
    const QString musica = QDir::homePath() + QStringLiteral("/Music/Vireluna/");
    for (int i = 0; i < n; ++i) {
        Tema t;
        // The prefix sets one store's ids apart from another's: `BM_terminada` at 20000 files gets
        // "t20000-0", "t20000-1" and so on, the shared store plain "0", "1".
        t.id = prefijo + QString::number(i);
        // The remainders mix the rows. For i = 6: 6 % 3 = 0 gives zenobra, 6 % 4 = 2 a genre, 6 %
        // 5 = 1 an mp3, and 6 % 2 = 0 the path Salsa/6.mp3.
        t.origen = i % 3 ? Origen::pool : Origen::zenobra;
        t.titulo = QStringLiteral("Tema número ") + QString::number(i);
        t.artista = QStringLiteral("Artista ") + QString::number(i % 37);
        t.genero = i % 4 ? QStringLiteral("Reggaeton") : QString();
        t.esVideo = i % 5 == 0;
        t.ext = t.esVideo ? QStringLiteral("mp4") : QStringLiteral("mp3");
        dl.apuntar(t, t.clave(), musica + (i % 2 ? QStringLiteral("Audio/") : QStringLiteral("Salsa/")) + t.id + u'.' + t.ext);
    }
}

void tics(benchmark::State& estado, std::vector<double>& tiempos)
{
    // No track made by `llenar` has this id, so the ticks are for a download that is not among the
    // recorded files.
    const QString clave = QStringLiteral("pool:bajando");
    double fraccion = 0;
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        // Climbs by 0.01 to about 0.99 and starts again at 0.01, so each tick brings a value
        // different from the last.
        fraccion = fraccion >= 0.99 ? 0.01 : fraccion + 0.01;
        entorno->dl->ponerEnCurso(clave, fraccion);
        // Inside the measure, so the work the tick leaves queued in the event loop, such as
        // repaints, is counted with it.
        QApplication::processEvents();
        tiempos.push_back(reloj.nsecsElapsed() / 1e6);
    }
    // Takes the unfinished download away, and turns the loop outside the measure, so the next
    // benchmark does not start with it.
    entorno->dl->quitarEnCurso(clave);
    QApplication::processEvents();
}

void BM_progresoSinPantalla(benchmark::State& estado)
{
    // Only the window is hidden: the view, its model and the store stay alive, so this baseline
    // differs from the next benchmark in visibility alone.
    entorno->vista->hide();
    QApplication::processEvents();
    tics(estado, entorno->sinPantalla);
}

void BM_progresoConPantalla(benchmark::State& estado)
{
    // Needed because the benchmark before hides the view. It stays shown for the rebuild and
    // search benchmarks that follow.
    entorno->vista->show();
    QApplication::processEvents();
    // Read after the loop has turned, so a rebuild caused by showing the view is not put down to
    // the ticks.
    const int antes = entorno->vista->modelo()->reconstrucciones();
    tics(estado, entorno->conPantalla);
    entorno->reconstruccionesPorTics = entorno->vista->modelo()->reconstrucciones() - antes;
}

void BM_reconstruir(benchmark::State& estado)
{
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        entorno->vista->modelo()->reconstruir();
        QApplication::processEvents();
        entorno->reconstruir.push_back(reloj.nsecsElapsed() / 1e6);
    }
}

void BM_filtrar(benchmark::State& estado)
{
    int i = 0;
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        // The two texts alternate, starting with "artista 1", so every call really changes the
        // search.
        entorno->vista->modelo()->setQ(i++ % 2 ? QStringLiteral("artista 7") : QStringLiteral("artista 1"));
        QApplication::processEvents();
        entorno->filtrar.push_back(reloj.nsecsElapsed() / 1e6);
    }
    entorno->vista->modelo()->setQ({});
}

// A download finishing while the screen shows `n` files, against one progress tick on the same
// screen: the list takes in the new file's row, repaints, and updates its counts.
void BM_terminada(benchmark::State& estado)
{
    const int n = static_cast<int>(estado.range(0));
    // A store of its own for each size, so the files added here never reach the shared one. The
    // view below is declared later and so is destroyed first.
    Descargas dl(entorno->nucleo->avisos);
    llenar(dl, n, QStringLiteral("t") + QString::number(n) + u'-');
    const ModelosFila modelos{nullptr, &dl, &entorno->nucleo->seleccion, nullptr, entorno->red.get(), &entorno->nucleo->estado};
    VistaMisDescargas vista(nullptr, dl, *entorno->aj, modelos);
    vista.resize(1100, 700);
    vista.show();
    QApplication::processEvents();
    // Taken once the screen is up; the counter at the end therefore covers both the progress ticks
    // and the finished downloads.
    const int antes = vista.modelo()->reconstrucciones();

    std::vector<double> tics;
    const QString bajando = QStringLiteral("pool:bajando");
    // Sixty ticks from 1/61 to 60/61, about 0.016 to 0.984: the fraction never reaches 1.
    for (int i = 1; i <= 60; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        dl.ponerEnCurso(bajando, i / 61.0);
        QApplication::processEvents();
        tics.push_back(reloj.nsecsElapsed() / 1e6);
    }
    dl.quitarEnCurso(bajando);
    QApplication::processEvents();

    std::vector<double> tiempos;
    const QString musica = QDir::homePath() + QStringLiteral("/Music/Vireluna/Audio/");
    // Outlives the loop because the row check afterwards needs the number of files added.
    int i = 0;
    for (auto _ : estado) {
        Tema t;
        t.id = QStringLiteral("nueva-") + QString::number(n) + u'-' + QString::number(i++);
        t.titulo = QStringLiteral("Recién bajada ") + t.id;
        t.artista = QStringLiteral("Artista 5");
        t.genero = QStringLiteral("Reggaeton");
        t.ext = QStringLiteral("mp3");
        // Started after the track is built, so only recording it and the screen's response are
        // timed.
        QElapsedTimer reloj;
        reloj.start();
        dl.apuntar(t, t.clave(), musica + t.id + QStringLiteral(".mp3"));
        QApplication::processEvents();
        tiempos.push_back(reloj.nsecsElapsed() / 1e6);
    }
    // Each new id is unique, so each must add one row: 20000 files and 30 additions should give
    // 20030. Otherwise the run is reported as an error.
    if (vista.modelo()->rowCount() != n + i)
        estado.SkipWithError("the new files are not all in the list");
    terminadas[n] = {mediana(tiempos), mediana(tics)};
    estado.counters["actualizaciones"] = vista.modelo()->reconstrucciones() - antes;
}

} // namespace

// Runs follow the order of registration, which the show and hide steps above rely on.
BENCHMARK(BM_progresoSinPantalla)->Iterations(vueltas(300))->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_progresoConPantalla)->Iterations(vueltas(300))->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_reconstruir)->Iterations(vueltas(20))->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_filtrar)->Iterations(vueltas(20))->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_terminada)->Arg(segunHumo(20000, 200))->Arg(segunHumo(50000, 500))->Iterations(vueltas(30))->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[])
{
    auto carpeta = casaAparteSinPantalla();
    QApplication app(argc, argv);
    aplicarAparienciaOscura(app);
    benchmark::Initialize(&argc, argv);

    Entorno e;
    entorno = &e;
    // The settings store the models read and the picture loader the rows draw with, as the
    // program builds them (one program context).
    e.nucleo = std::make_unique<InterfazPrueba>();
    e.dl = std::make_unique<Descargas>(e.nucleo->avisos);
    e.aj = std::make_unique<Ajustes>();
    e.red = std::make_unique<Red>(false);
    // Filled before the view exists, so the view is built over the complete store.
    llenar(*e.dl, kArchivos);
    const ModelosFila modelos{nullptr, e.dl.get(), &e.nucleo->seleccion, nullptr, e.red.get(), &e.nucleo->estado};
    e.vista = std::make_unique<VistaMisDescargas>(nullptr, *e.dl, *e.aj, modelos);
    e.vista->resize(1100, 700);
    e.vista->show();
    // The first layout and paint happen here, before anything is timed.
    QApplication::processEvents();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double sin = mediana(e.sinPantalla);
    const double con = mediana(e.conPantalla);
    const double todo = mediana(e.reconstruir);
    const double filtro = mediana(e.filtrar);
    std::printf("\n%d downloads, median times:\n", kArchivos);
    std::printf("  progress tick, no screen        %8.3f ms\n", sin);
    std::printf("  progress tick, screen shown     %8.3f ms\n", con);
    // Guards the division when the baseline median is zero.
    if (sin > 0)
        std::printf("  ratio screen / no screen = %.2f; rebuilds during the ticks: %d\n", con / sin, e.reconstruccionesPorTics);
    std::printf("  full rebuild (finished download) %8.3f ms\n", todo);
    std::printf("  search text change               %8.3f ms\n", filtro);
    if (filtro > 0)
        std::printf("  ratio rebuild / search = %.2f\n", todo / filtro);
    for (const auto& [n, t] : terminadas) {
        std::printf("%d downloads, screen shown, median times:\n", n);
        std::printf("  finished download                %8.3f ms\n", t.terminada);
        std::printf("  progress tick                    %8.3f ms\n", t.tic);
        if (t.tic > 0)
            std::printf("  ratio finished / tick = %.2f\n", t.terminada / t.tic);
    }

    e.vista.reset();
    return 0;
}
