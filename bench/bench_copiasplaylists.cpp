// A playlist of 500 tracks kept available offline, fetched from a local file server: the run (two
// downloads at a time through the offline turns, progress and bookkeeping per track) against the same
// 500 downloads through the download manager's own batch, in the same process: total time and the
// longest the main thread went without turning its event loop, as ratios of the two.
//
//   cmake -S . -B build-bench -G Ninja -DVRLN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-bench bench_copiasplaylists && build-bench/bench/bench_copiasplaylists
#include "app/cuenta.h"
#include "app/llavero.h"
#include "app/servicio.h"
#include "base/archivos.h"
#include "catalogue/ajustes.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "medidas.h"
#include "playlists/copiasplaylists.h"
#include "playlists/cupotandas.h"
#include "playlists/misplaylists.h"
#include "support/direcciones.h"
#include "support/esperar.h"
#include "support/nucleo_prueba.h"
#include "support/secretos_memoria.h"
#include "support/servicio_falso.h"
#include "support/servidor_bajadas.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

const int kTemas = segunHumo(500, 10);
constexpr int kVueltas = 4;
constexpr qint64 kBytes = 32 * 1024;

struct Entorno
{
    ServicioFalso servicio;
    ServidorBajadas archivos;
    std::unique_ptr<NucleoPrueba> nucleo;
    std::unique_ptr<SecretosMemoria> secretos;
    std::unique_ptr<Cuenta> cuenta;
    std::unique_ptr<Ajustes> ajustes;
    std::unique_ptr<Descargas> dl;
    std::unique_ptr<Catalogo> cat;
    std::unique_ptr<MisPlaylists> mis;
    std::unique_ptr<CupoTandas> cupo;
    std::unique_ptr<CopiasPlaylists> copias;
    std::vector<double> tandaTotal;
    std::vector<double> tandaPausa;
    std::vector<double> baseTotal;
    std::vector<double> basePausa;
};
Entorno* entorno = nullptr;

QList<Tema> temas(const QString& prefijo)
{
    QList<Tema> r;
    for (int i = 0; i < kTemas; ++i) {
        Tema t;
        t.id = prefijo + QString::number(i);
        t.origen = Origen::pool;
        t.titulo = QStringLiteral("Tema número %1").arg(i);
        t.artista = prefijo;
        t.genero = QStringLiteral("Salsa");
        t.ext = QStringLiteral("mp3");
        r << t;
    }
    return r;
}

// Runs the event loop until `listo`, measuring the time and the main thread's longest pause.
void medir(const std::function<void()>& empezar, const std::function<bool()>& listo, std::vector<double>& total,
           std::vector<double>& pausa)
{
    PausaMaxima pausaMaxima;
    QElapsedTimer reloj;
    reloj.start();
    pausaMaxima.empezar();
    empezar();
    QDeadlineTimer limite(600'000);
    while (!listo() && !limite.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    pausa.push_back(pausaMaxima.terminar());
    total.push_back(reloj.nsecsElapsed() / 1e6);
}

void tanda(Entorno& e, int vuelta, benchmark::State& estado)
{
    const QString id = e.mis->lista().at(vuelta).id;
    medir([&] { e.copias->bajarLoQueFalta(id, true); }, [&] { return !e.mis->progreso().contains(id); }, e.tandaTotal,
          e.tandaPausa);
    if (e.mis->enDisco(*e.mis->playlist(id)) != kTemas)
        estado.SkipWithError("the run did not download every track");
}

void base(Entorno& e, int vuelta)
{
    const QList<Tema> lista = temas(QStringLiteral("base%1-").arg(vuelta));
    bool hecha = false;
    const auto c = QObject::connect(e.dl.get(), &Descargas::tandaTerminada, [&] { hecha = true; });
    medir([&] { e.dl->bajarVarios(lista); }, [&] { return hecha; }, e.baseTotal, e.basePausa);
    QObject::disconnect(c);
}

// One run and one plain batch per iteration, taking turns at going first: every download makes the
// manager's index longer, and that slows whichever comes later.
void BM_tandaYBase(benchmark::State& estado)
{
    Entorno& e = *entorno;
    int vuelta = 0;
    for (auto _ : estado) {
        if (vuelta % 2 == 0) {
            tanda(e, vuelta, estado);
            base(e, vuelta);
        } else {
            base(e, vuelta);
            tanda(e, vuelta, estado);
        }
        ++vuelta;
    }
}

} // namespace

BENCHMARK(BM_tandaYBase)->Iterations(vueltas(kVueltas))->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[])
{
    auto carpeta = casaAparte();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    Entorno e;
    entorno = &e;
    if (!prueba::arrancarServicio(e.servicio) || !e.archivos.escuchar()) {
        std::fprintf(stderr, "no local server\n");
        return 1;
    }
    // The service resolves every pool track to a file of the local server.
    e.servicio.ruta(QStringLiteral("GET"), QStringLiteral("/wp-json/vrln/v1/vdj/resolve"), [&e](const PeticionRecibida& p) {
        const QString ruta = QStringLiteral("/f/") + p.consulta.queryItemValue(QStringLiteral("file"));
        e.archivos.servir(ruta, {.tamano = kBytes});
        return RespuestaFalsa::json({{QStringLiteral("url"), e.archivos.url(ruta).toString()}});
    });
    e.nucleo = std::make_unique<NucleoPrueba>();
    e.secretos = std::make_unique<SecretosMemoria>();
    e.secretos->poner(Llavero::servicio(), Llavero::cuenta(), QByteArrayLiteral("{\"access_token\":\"a\"}"));
    e.cuenta = std::make_unique<Cuenta>();
    e.ajustes = std::make_unique<Ajustes>();
    e.dl = std::make_unique<Descargas>(e.nucleo->avisos);
    e.cat = std::make_unique<Catalogo>(*e.cuenta, e.nucleo->nav, *e.dl);
    e.dl->usarCatalogo(e.cat.get());
    e.dl->usarAjustes(e.ajustes.get());
    prueba::terminar(e.dl->esperarCarga());

    // The playlists' file holds one playlist per measured run: no edit, so no sync runs meanwhile.
    MisPlaylists::Disco d;
    for (int v = 0; v < kVueltas; ++v) {
        MiPlaylist p;
        p.id = QStringLiteral("TANDA-%1").arg(v);
        p.nombre = QStringLiteral("Tanda %1").arg(v);
        p.temas = temas(QStringLiteral("tanda%1-").arg(v));
        p.subida = true;
        d.lista << p;
    }
    guardarArchivo(appSupport() + QStringLiteral("/mis-playlists.json"), d.codificar());
    e.mis = std::make_unique<MisPlaylists>(*e.cuenta, *e.dl, e.nucleo->nav, e.nucleo->estado, e.nucleo->red);
    prueba::terminar(e.mis->esperarCarga(), 60'000);
    e.cupo = std::make_unique<CupoTandas>();
    e.copias = std::make_unique<CopiasPlaylists>(*e.mis, *e.dl, e.nucleo->red, *e.cupo);
    e.mis->copias.conectar(e.copias.get());

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Each run against the batch measured beside it, with the index about as long.
    std::vector<double> ratioTotal;
    std::vector<double> ratioPausa;
    for (size_t i = 0; i < std::min(e.tandaTotal.size(), e.baseTotal.size()); ++i) {
        std::printf("  pair %zu: run %8.1f ms (stall %6.2f)   batch %8.1f ms (stall %6.2f)\n", i + 1, e.tandaTotal[i],
                    e.tandaPausa[i], e.baseTotal[i], e.basePausa[i]);
        ratioTotal.push_back(e.tandaTotal[i] / e.baseTotal[i]);
        ratioPausa.push_back(e.tandaPausa[i] / e.basePausa[i]);
    }
    const double tanda = mediana(e.tandaTotal);
    const double base = mediana(e.baseTotal);
    const double tandaPausa = mediana(e.tandaPausa);
    const double basePausa = mediana(e.basePausa);
    std::printf("\n%d tracks of %lld KB from a local server, median of %d each:\n", kTemas, kBytes / 1024, kVueltas);
    std::printf("  offline run: total %10.1f ms   longest main-thread stall %7.2f ms\n", tanda, tandaPausa);
    std::printf("  plain batch: total %10.1f ms   longest main-thread stall %7.2f ms\n", base, basePausa);
    std::printf("  ratio run / batch, median of the pairs: total %.3f   longest stall %.3f\n", mediana(ratioTotal),
                mediana(ratioPausa));

    prueba::terminar(e.mis->esperarGuardado(), 60'000);
    prueba::terminar(e.dl->esperarGuardado(), 60'000);
    e.mis->copias.conectar(nullptr);
    e.copias.reset();
    e.mis.reset();
    return 0;
}
