// A service reply of 100 000 pool tracks (about 20 MB of JSON) read the way the program reads it
// (the body parsed and the tracks made off the window's thread) against reading it on the window's
// thread, in the same run: the longest time the window's event loop went without a turn, and the
// ratio of the two.
//
//   cmake -S . -B build-bench -G Ninja -DVRLN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-bench bench_respuestas && build-bench/bench/bench_respuestas

#include "app/servicio.h"
#include "catalogue/catalogo.h"
#include "medidas.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCoroFuture>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

QByteArray cuerpo;
std::vector<double> pausasEnElHilo;
std::vector<double> pausasAparte;

QByteArray respuesta(int temas)
{
    QJsonArray pistas;
    for (int i = 0; i < temas; ++i)
        pistas.append(QJsonObject{{QStringLiteral("id"), i},
                                  {QStringLiteral("title"), QStringLiteral("Un título de tema %1").arg(i)},
                                  {QStringLiteral("artist"), QStringLiteral("Un artista")},
                                  {QStringLiteral("remix"), QStringLiteral("Extended Mix")},
                                  {QStringLiteral("genre"), QStringLiteral("Salsa")},
                                  {QStringLiteral("bpm"), 124},
                                  {QStringLiteral("cover"), QStringLiteral("https://vireluna.example/portadas/%1.jpg").arg(i)},
                                  {QStringLiteral("video"), 0},
                                  {QStringLiteral("ext"), QStringLiteral("mp3")},
                                  {QStringLiteral("length"), 215.5}});
    return QJsonDocument(QJsonObject{{QStringLiteral("tracks"), pistas}}).toJson(QJsonDocument::Compact);
}

// The longest gap between turns of the event loop while `trabajo` runs to its end, in ms.
template <typename Trabajo>
double pausaMasLarga(Trabajo trabajo)
{
    QElapsedTimer reloj;
    reloj.start();
    qint64 ultima = 0;
    qint64 mayor = 0;
    QTimer latido;
    latido.setInterval(1);
    QObject::connect(&latido, &QTimer::timeout, [&] {
        const qint64 ahora = reloj.elapsed();
        mayor = std::max(mayor, ahora - ultima);
        ultima = ahora;
    });
    latido.start();
    bool listo = false;
    trabajo(listo);
    while (!listo)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    mayor = std::max(mayor, reloj.elapsed() - ultima);
    return static_cast<double>(mayor);
}

QCoro::Task<> aparte(bool& listo)
{
    const QJsonObject o = co_await dicAparte(cuerpo);
    QFuture<QList<Tema>> temas = QtConcurrent::run([o] { return Catalogo::temasDe(o); });
    const QList<Tema> t = co_await temas;
    benchmark::DoNotOptimize(t.size());
    listo = true;
}

void BM_enElHilo(benchmark::State& estado)
{
    for (auto _ : estado) {
        pausasEnElHilo.push_back(pausaMasLarga([](bool& listo) {
            const QList<Tema> t = Catalogo::temasDe(dic(cuerpo));
            benchmark::DoNotOptimize(t.size());
            listo = true;
        }));
    }
    estado.counters["pausa_ms"] = mediana(pausasEnElHilo);
}

void BM_aparte(benchmark::State& estado)
{
    for (auto _ : estado)
        pausasAparte.push_back(pausaMasLarga([](bool& listo) { aparte(listo); }));
    estado.counters["pausa_ms"] = mediana(pausasAparte);
}

} // namespace

BENCHMARK(BM_enElHilo)->Iterations(vueltas(5))->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_aparte)->Iterations(vueltas(5))->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    cuerpo = respuesta(segunHumo(100'000, 1000));
    std::printf("reply: %.1f MB\n", cuerpo.size() / 1e6);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double base = mediana(pausasEnElHilo);
    const double propia = mediana(pausasAparte);
    if (base > 0)
        std::printf("\nlongest stall of the event loop, median of 5: on the window's thread %.0f ms, "
                    "read apart %.0f ms; ratio apart / on the thread = %.3f\n",
                    base, propia, propia / base);
    return 0;
}
