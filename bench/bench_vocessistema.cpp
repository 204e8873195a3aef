// The first look at the system's voices, as the karaoke call makes it (speech-dispatcher lists
// thousands), against an idle event loop of the same length in the same run: the longest the main
// thread went without turning its event loop in each (a 1 ms timer's largest gap) and their ratio.
// The window must never stall over 50 ms while the voices load. For reference, the same listing
// made on the main thread itself, and how long that blocks it.
//
//   cmake -S . -B build-bench -G Ninja -DVRLN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-bench bench_vocessistema && scripts/headless build-bench/bench/bench_vocessistema
#include "medidas.h"
#include "platform/voz.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTextToSpeech>
#include <QTimer>
#include <QVoice>

#include <memory>

namespace {

constexpr int kPlazoMs = 60000;

double duracionCarga = 0;
double pausaCarga = 0;

// The first look, once per process: the program looks the voices up only once.
void BM_primeraMirada(benchmark::State& estado)
{
    plataforma::Voz& voz = plataforma::Voz::actual();
    for (auto _ : estado) {
        PausaMaxima pausa;
        QEventLoop bucle;
        QObject::connect(&voz, &plataforma::Voz::vocesListas, &bucle, &QEventLoop::quit);
        QTimer plazo;
        plazo.setSingleShot(true);
        // Only against a hang: speech-dispatcher may take its time to start.
        QObject::connect(&plazo, &QTimer::timeout, &bucle, &QEventLoop::quit);
        // An empty answer (speech-dispatcher still starting) is asked again, as the screens do.
        QTimer otraVez;
        otraVez.setInterval(500);
        QObject::connect(&otraVez, &QTimer::timeout, [&voz] { voz.voces(); });
        QElapsedTimer reloj;
        reloj.start();
        pausa.empezar();
        plazo.start(kPlazoMs);
        otraVez.start();
        voz.voces(QStringLiteral("es"));
        if (!voz.vocesCargadas())
            bucle.exec();
        pausaCarga = pausa.terminar();
        duracionCarga = reloj.nsecsElapsed() / 1e6;
        if (!voz.vocesCargadas()) {
            estado.SkipWithError("no voices: speech-dispatcher and espeak-ng are missing");
            return;
        }
        estado.counters["voces"] = double(voz.voces().size());
    }
    estado.counters["carga_ms"] = duracionCarga;
    estado.counters["pausa_ms"] = pausaCarga;
}
BENCHMARK(BM_primeraMirada)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same length of an event loop with nothing to do: the machine's own longest stall.
void BM_ociosa(benchmark::State& estado)
{
    double pausaOciosa = 0;
    for (auto _ : estado) {
        PausaMaxima pausa;
        QEventLoop bucle;
        QTimer::singleShot(std::max(100, int(duracionCarga)), &bucle, &QEventLoop::quit);
        pausa.empezar();
        bucle.exec();
        pausaOciosa = pausa.terminar();
    }
    estado.counters["pausa_ms"] = pausaOciosa;
    estado.counters["pausa_carga_ms"] = pausaCarga;
    estado.counters["carga_contra_ociosa"] = pausaOciosa > 0 ? pausaCarga / pausaOciosa : 0;
    estado.counters["bajo_50ms"] = pausaCarga <= 50 ? 1 : 0;
}
BENCHMARK(BM_ociosa)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// For reference: the listing on the main thread itself, all of it one stall of the window.
void BM_enHiloPrincipal(benchmark::State& estado)
{
    int voces = 0;
    for (auto _ : estado) {
        const QStringList motores = QTextToSpeech::availableEngines();
        const auto m = motores.contains(QStringLiteral("speechd"))
            ? std::make_unique<QTextToSpeech>(QStringLiteral("speechd"))
            : std::make_unique<QTextToSpeech>();
        voces = 0;
        for (const QLocale& lugar : m->availableLocales()) {
            m->setLocale(lugar);
            voces += int(m->availableVoices().size());
        }
    }
    estado.counters["voces"] = voces;
}
BENCHMARK(BM_enHiloPrincipal)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char* argv[])
{
    auto carpeta = casaAparte();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
