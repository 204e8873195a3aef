// The likes store at 10,000 likes: the main thread's time for one like (which stamps it, asks for a
// pass and hands the save to the writer) against encoding the whole store once; and a sync pass that
// pulls and merges the whole list of 10,000 rows, each with a new date, from a local service: the
// longest the main thread went without turning its event loop during the pass, against parsing that
// reply alone on the main thread. Both in the same run, as ratios.
//
//   cmake -S . -B build-bench -G Ninja -DVRLN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-bench bench_megusta && build-bench/bench/bench_megusta
#include "app/cuenta.h"
#include "app/llavero.h"
#include "app/servicio.h"
#include "base/archivos.h"
#include "medidas.h"
#include "services/megusta.h"
#include "support/direcciones.h"
#include "support/esperar.h"
#include "support/nucleo_prueba.h"
#include "support/reloj_falso.h"
#include "support/secretos_memoria.h"
#include "support/servicio_falso.h"
#include "support/sesion_prueba.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const int kLikes = segunHumo(10'000, 100);
const double kFecha = 1772366400000.0;

struct Entorno
{
    std::unique_ptr<RelojFalso> reloj;
    std::unique_ptr<NucleoPrueba> nucleo;
    std::unique_ptr<SecretosMemoria> secretos;
    std::unique_ptr<Cuenta> cuenta;
    std::unique_ptr<MeGusta> mg;
    // The two pull replies, whose dates differ, so every pass changes every like.
    QByteArray respuestas[2];
    std::vector<double> like;
    std::vector<double> codificar;
    std::vector<double> pausa;
    std::vector<double> parsear;
};
Entorno* entorno = nullptr;

Tema tema(int i)
{
    Tema t;
    t.id = QString::number(100000 + i);
    t.origen = i % 3 ? Origen::pool : Origen::zenobra;
    t.titulo = QStringLiteral("Tema número %1").arg(i);
    t.artista = QStringLiteral("Artista %1").arg(i % 37);
    t.genero = QStringLiteral("Reggaeton");
    t.bpm = 90 + i % 40;
    t.ext = QStringLiteral("mp3");
    t.duracion = 180.5;
    t.portada = QStringLiteral("https://cdn.example.com/portadas/%1.jpg").arg(i);
    return t;
}

MeGusta::Disco discoDePrueba()
{
    MeGusta::Disco d;
    for (int i = 0; i < kLikes; ++i) {
        const Tema t = tema(i);
        d.items.insert(t.clave(), MeGusta::Item{t, kFecha + i});
    }
    d.dueno = 7;
    return d;
}

QByteArray respuesta(double desfase)
{
    QJsonArray filas;
    for (int i = 0; i < kLikes; ++i) {
        const Tema t = tema(i);
        filas.append(QJsonObject{{QStringLiteral("clave"), t.clave()},
                                 {QStringLiteral("tema"), t.toJson()},
                                 {QStringLiteral("fecha"), kFecha + i + desfase}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("megusta"), filas},
                                     {QStringLiteral("completa"), true},
                                     {QStringLiteral("usuario"), 7},
                                     {QStringLiteral("ahora"), 5}})
        .toJson(QJsonDocument::Compact);
}

void BM_like(benchmark::State& estado)
{
    MeGusta& mg = *entorno->mg;
    const Tema nueva = tema(kLikes + 1);
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        mg.poner({nueva}, false);
        entorno->like.push_back(reloj.nsecsElapsed() / 1e6);
        // The writer runs meanwhile, as it does while the member works; then the like goes again.
        QCoreApplication::processEvents();
        mg.quitar({nueva}, false);
        QCoreApplication::processEvents();
    }
    prueba::terminar(mg.esperarGuardado(), 60'000);
}

void BM_codificar(benchmark::State& estado)
{
    const MeGusta::Disco d = discoDePrueba();
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        const QByteArray texto = d.codificar();
        benchmark::DoNotOptimize(texto.size());
        entorno->codificar.push_back(reloj.nsecsElapsed() / 1e6);
    }
}

void BM_pasada(benchmark::State& estado)
{
    MeGusta& mg = *entorno->mg;
    for (auto _ : estado) {
        const double antes = mg.items().value(tema(0).clave()).fecha;
        PausaMaxima pausa;
        pausa.empezar();
        prueba::terminar(mg.sincronizar(), 120'000);
        entorno->pausa.push_back(pausa.terminar());
        if (mg.cuantos() != kLikes || mg.items().value(tema(0).clave()).fecha == antes)
            estado.SkipWithError("the pass did not merge the whole list");
        prueba::terminar(mg.esperarGuardado(), 60'000);
    }
}

void BM_parsear(benchmark::State& estado)
{
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        const QJsonDocument doc = QJsonDocument::fromJson(entorno->respuestas[0]);
        benchmark::DoNotOptimize(doc.isObject());
        entorno->parsear.push_back(reloj.nsecsElapsed() / 1e6);
    }
}

} // namespace

BENCHMARK(BM_codificar)->Iterations(vueltas(5))->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_like)->Iterations(vueltas(400))->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_parsear)->Iterations(vueltas(5))->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_pasada)->Iterations(vueltas(6))->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[])
{
    auto carpeta = casaAparte();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    Entorno e;
    entorno = &e;
    e.respuestas[0] = respuesta(1);
    e.respuestas[1] = respuesta(2);

    // The service on a thread of its own: answering is not the program's work.
    QThread hiloServicio;
    hiloServicio.start();
    QObject contexto;
    contexto.moveToThread(&hiloServicio);
    ServicioFalso* servicio = nullptr;
    std::atomic<int> pedidas{0};
    QMetaObject::invokeMethod(
        &contexto,
        [&] {
            servicio = new ServicioFalso;
            servicio->escuchar();
            servicio->ruta(QStringLiteral("POST"), QStringLiteral("/wp-json/vrln/v1/app/megusta"),
                           [&e, &pedidas](const PeticionRecibida&) {
                               return RespuestaFalsa::crudo(e.respuestas[pedidas++ % 2]);
                           });
            for (const char* ruta : {"/wp-json/vrln/v1/app/megusta/poner", "/wp-json/vrln/v1/app/megusta/quitar"})
                servicio->ruta(QStringLiteral("POST"), QString::fromLatin1(ruta), RespuestaFalsa::json({}));
        },
        Qt::BlockingQueuedConnection);
    qunsetenv("VRLN_TOKEN_PRUEBA");

    // Passes run only when asked: the clock stands still.
    e.reloj = std::make_unique<RelojFalso>();
    e.nucleo = std::make_unique<NucleoPrueba>();
    prueba::apuntar(servicio->url());
    e.secretos = std::make_unique<SecretosMemoria>();
    e.secretos->poner(Llavero::servicio(), Llavero::cuenta(), sesionDe(7));
    e.cuenta = std::make_unique<Cuenta>();
    while (!e.cuenta->leida())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    guardarArchivo(appSupport() + QStringLiteral("/me-gusta.json"), discoDePrueba().codificar());
    e.mg = std::make_unique<MeGusta>(*e.cuenta, e.nucleo->avisos, e.nucleo->estado, e.nucleo->red);
    e.mg->cargar();
    prueba::terminar(e.mg->esperarCarga(), 120'000);
    if (e.mg->cuantos() != kLikes) {
        std::fprintf(stderr, "the store did not load its 10,000 likes\n");
        return 1;
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double like = mediana(e.like);
    const double codificar = mediana(e.codificar);
    const double pausa = mediana(e.pausa);
    const double parsear = mediana(e.parsear);
    std::printf("\n%d likes, median times:\n", kLikes);
    std::printf("  one like, main thread                 %10.3f ms\n", like);
    std::printf("  encoding the whole store once         %10.3f ms\n", codificar);
    // The slowest like is the one that finds the writer holding the store and copies it.
    const double peorLike = e.like.empty() ? 0 : *std::max_element(e.like.cbegin(), e.like.cend());
    std::printf("  slowest like, main thread             %10.3f ms\n", peorLike);
    if (codificar > 0)
        std::printf("  ratio like / encoding = %.5f (slowest %.5f)\n", like / codificar, peorLike / codificar);
    std::printf("  pass pulling %d rows: longest stall %10.3f ms\n", kLikes, pausa);
    std::printf("  parsing that reply on the main thread %10.3f ms\n", parsear);
    if (parsear > 0)
        std::printf("  ratio stall / parsing = %.5f\n", pausa / parsear);

    e.mg.reset();
    e.cuenta.reset();
    QMetaObject::invokeMethod(&contexto, [&] { delete servicio; }, Qt::BlockingQueuedConnection);
    hiloServicio.quit();
    hiloServicio.wait();
    return 0;
}
