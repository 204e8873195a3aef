// The mix panel over the DJ's library: ranking 4,000 tempo neighbours against sorting the same list
// by a score already stored, and painting the panel with 4,000 candidates against 200, in the same
// run. Reports the medians and their ratios.
//
//   cmake -S . -B build-bench -G Ninja -DVRLN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-bench bench_panelmezclable && QT_QPA_PLATFORM=offscreen build-bench/bench/bench_panelmezclable
#include "medidas.h"
#include "sets/candidato.h"
#include "sets/vistas/panelmezclable.h"
#include "support/nucleo_prueba.h"
#include "ui/apariencia.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Used for the list's length, the larger paint and the printed labels alike, so the report states
// the count that ran even when segunHumo returns something other than 4,000.
const int kMuchos = segunHumo(4000, 400);
constexpr int kPocos = 200;

// Two notations and one empty key, dealt out in turn: with seven entries, track 5 has no key and
// track 7 starts again at 8A.
const QStringList kKeys{QStringLiteral("8A"), QStringLiteral("9A"), QStringLiteral("3B"), QStringLiteral("Am"),
                        QStringLiteral("F#m"), QString(), QStringLiteral("12B")};

// Nothing here is random, so each run ranks the same list. As 7 and 30 share no factor, any 30
// consecutive tracks take each tempo from 110 to 139 once: track 5 gets 110 + 35 % 30 = 115.
QList<PistaVDJ> candidatos(int n)
{
    QList<PistaVDJ> r;
    r.reserve(n);
    for (int i = 0; i < n; ++i) {
        PistaVDJ p;
        p.ruta = QStringLiteral("/Musica/DJ/Tema %1.mp3").arg(i);
        p.titulo = QStringLiteral("Tema número %1").arg(i);
        p.artista = QStringLiteral("Artista %1").arg(i % 97);
        p.bpm = 110 + (i * 7) % 30;
        p.tono = kKeys.at(i % kKeys.size());
        p.energia = i % 11;
        r << p;
    }
    return r;
}

// The ids run from "0" to "11" and must include "4", the track after which both the ranking and
// the panel look for candidates.
SetSigmix unSet()
{
    SetSigmix s;
    s.id = QStringLiteral("S");
    for (int i = 0; i < 12; ++i) {
        PistaSet p;
        p.id = QString::number(i);
        p.ruta = QStringLiteral("/Musica/Set/%1.mp3").arg(i);
        p.titulo = QStringLiteral("Del set %1").arg(i);
        p.bpm = 124;
        p.key = QStringLiteral("8A");
        p.energia = 5 + i % 4;
        s.pistas << p;
    }
    return s;
}

// Answers at once with its list.
class FuenteFija final : public FuenteCandidatos
{
public:
    explicit FuenteFija(QList<PistaVDJ> lista) : m_lista(std::move(lista)) {}
    // The text and the tempo asked for are ignored, so the panel's candidate count is the size of
    // the list given to the constructor.
    QCoro::Task<QList<PistaVDJ>> buscar(QString) override { co_return m_lista; }
    QCoro::Task<QList<PistaVDJ>> mezclables(double) override { co_return m_lista; }
    QCoro::Task<QList<PistaVDJ>> recientes() override { co_return m_lista; }

private:
    QList<PistaVDJ> m_lista;
};

// Inputs shared by the benchmarks, and the samples they leave for main, in milliseconds.
struct Entorno
{
    QList<PistaVDJ> muchos = candidatos(kMuchos);
    SetSigmix set = unSet();
    std::vector<double> rankear;
    std::vector<double> ordenar;
    std::vector<double> pintarPocos;
    std::vector<double> pintarMuchos;
    int rankingsAlPintar = 0;
};
// Not owned: it points at a local of main, set before the benchmarks run.
Entorno* entorno = nullptr;

void BM_rankear(benchmark::State& estado)
{
    // The gap is worked out once, outside the timed loop, so the samples hold the ranking alone.
    const Hueco h = Hueco::de(entorno->set, QStringLiteral("4"));
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        QList<Candidato> r = Candidato::rankear(entorno->muchos, entorno->set, h, Movimiento::subir);
        benchmark::DoNotOptimize(r);
        // Read before r goes out of scope, so freeing the list is not part of the sample.
        entorno->rankear.push_back(reloj.nsecsElapsed() / 1e6);
    }
}

// The baseline: the same list, its scores already known, sorted the same way.
void BM_ordenarPorNota(benchmark::State& estado)
{
    QList<Candidato> conNota;
    // Scores are spread without randomness: 37 and 101 share no factor, so 101 consecutive tracks
    // take each value from 0 to 100 once. Track 3 gets 111 % 101 = 10.
    for (qsizetype i = 0; i < entorno->muchos.size(); ++i)
        conNota << Candidato{entorno->muchos.at(i), int((i * 37) % 101)};
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        // QList shares its data until written to, so the deep copy happens at r.begin(), inside
        // the timing. conNota stays unsorted, and each iteration sorts the same input.
        QList<Candidato> r = conNota;
        std::stable_sort(r.begin(), r.end(),
                         [](const Candidato& a, const Candidato& b) { return a.encaje.value_or(0) > b.encaje.value_or(0); });
        benchmark::DoNotOptimize(r);
        entorno->ordenar.push_back(reloj.nsecsElapsed() / 1e6);
    }
}

void pintar(benchmark::State& estado, int n, std::vector<double>& tiempos)
{
    // Declared before the panel, which is given its address, so that it is destroyed after it.
    FuenteFija fuente(entorno->muchos.mid(0, n));
    PanelMezclable panel(entorno->set, QStringLiteral("4"), ModelosSets{}, &fuente);
    panel.resize(PanelMezclable::ancho, 800);
    panel.show();
    // Lets the events pending after show() run before the first sample and before the rankings are
    // counted.
    QApplication::processEvents();
    const int rankings = panel.rankings();
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        // repaint() paints before it returns, whereas update() would only queue the work and leave
        // nothing to time.
        panel.repaint();
        tiempos.push_back(reloj.nsecsElapsed() / 1e6);
    }
    // Adds up over both paint benchmarks; a total of zero means no paint loop ranked the list
    // again.
    entorno->rankingsAlPintar += panel.rankings() - rankings;
}

void BM_pintar200(benchmark::State& estado)
{
    pintar(estado, kPocos, entorno->pintarPocos);
}

void BM_pintar4000(benchmark::State& estado)
{
    pintar(estado, kMuchos, entorno->pintarMuchos);
}

} // namespace

// A fixed iteration count spares the trial runs Google Benchmark uses to choose one, which would
// add their own samples to the vectors.
BENCHMARK(BM_rankear)->Iterations(vueltas(60))->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ordenarPorNota)->Iterations(vueltas(60))->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_pintar200)->Iterations(vueltas(200))->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_pintar4000)->Iterations(vueltas(200))->UseRealTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char* argv[])
{
    // Called before QApplication is built, and its result is held until main ends.
    auto carpeta = casaAparteSinPantalla();
    QApplication app(argc, argv);
    aplicarAparienciaOscura(app);
    benchmark::Initialize(&argc, argv);
    // The settings store the panel reads its movement from.
    NucleoPrueba nucleo;
    // Outlives the benchmarks and the report below, which reads its vectors directly.
    Entorno e;
    entorno = &e;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double rankear = mediana(e.rankear);
    const double ordenar = mediana(e.ordenar);
    const double pocos = mediana(e.pintarPocos);
    const double muchos = mediana(e.pintarMuchos);
    std::printf("\n%d candidates after a set of 12, median times:\n", kMuchos);
    std::printf("  rank (score + stable sort)   %8.3f ms\n", rankear);
    std::printf("  sort by a stored score       %8.3f ms\n", ordenar);
    // A zero baseline has no ratio, so the line is left out.
    if (ordenar > 0)
        std::printf("  ratio rank / sort = %.2f\n", rankear / ordenar);
    std::printf("Panel 330 x 800, one full paint:\n");
    std::printf("  %4d candidates              %8.3f ms\n", kPocos, pocos);
    std::printf("  %4d candidates              %8.3f ms\n", kMuchos, muchos);
    if (pocos > 0)
        std::printf("  ratio %d / %d = %.2f\n", kMuchos, kPocos, muchos / pocos);
    std::printf("  rankings run while painting: %d\n", e.rankingsAlPintar);
    return 0;
}
