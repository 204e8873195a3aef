// The member's playlists at 200 playlists of 500 tracks each: the main thread's time for one edit
// (which stamps it and hands the save to the writer) against encoding the whole store once, in the
// same run; and the start, whose file is read and decoded off the main thread: its total time, the
// time to create the store, and the longest the main thread went without turning its event loop;
// then the same start over a file whose one playlist has a thirty-million-character name.
//
//   cmake -S . -B build-bench -G Ninja -DVRLN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-bench bench_misplaylists && build-bench/bench/bench_misplaylists
#include "app/cuenta.h"
#include "app/servicio.h"
#include "base/archivos.h"
#include "catalogue/descargas.h"
#include "medidas.h"
#include "playlists/misplaylists.h"
#include "support/esperar.h"
#include "support/nucleo_prueba.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const int kPlaylists = segunHumo(200, 4);
const int kTemas = segunHumo(500, 10);

struct Entorno
{
    std::unique_ptr<NucleoPrueba> nucleo;
    std::unique_ptr<Cuenta> cuenta;
    std::unique_ptr<Descargas> dl;
    std::unique_ptr<MisPlaylists> mis;
    std::vector<double> edicion;
    std::vector<double> codificar;
    std::vector<double> cargaTotal;
    std::vector<double> cargaPrincipal;
    std::vector<double> cargaPausaMaxima;
};
Entorno* entorno = nullptr;

MisPlaylists::Disco discoDePrueba()
{
    MisPlaylists::Disco d;
    for (int p = 0; p < kPlaylists; ++p) {
        MiPlaylist l;
        l.id = QStringLiteral("PLAYLIST-%1").arg(p);
        l.nombre = QStringLiteral("Playlist %1").arg(p);
        l.actualizada = 1772366400000.0 + p;
        l.subida = true;
        for (int t = 0; t < kTemas; ++t) {
            Tema tema;
            tema.id = QString::number(p * kTemas + t);
            tema.origen = t % 3 ? Origen::pool : Origen::zenobra;
            tema.titulo = QStringLiteral("Tema número %1").arg(t);
            tema.artista = QStringLiteral("Artista %1").arg(t % 37);
            tema.genero = QStringLiteral("Reggaeton");
            tema.bpm = 90 + t % 40;
            tema.ext = QStringLiteral("mp3");
            tema.duracion = 180.5;
            tema.portada = QStringLiteral("https://cdn.example.com/portadas/%1.jpg").arg(t);
            l.temas.append(tema);
        }
        d.lista.append(l);
    }
    return d;
}

void BM_edicion(benchmark::State& estado)
{
    MisPlaylists& mis = *entorno->mis;
    const QString id = mis.lista().at(kPlaylists / 2).id;
    const Tema tema = mis.lista().at(kPlaylists / 2).temas.at(kTemas / 2);
    bool quitar = true;
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        // Remove and put back one track: each edit changes the playlist's tracks.
        if (quitar)
            mis.quitar(tema, id);
        else
            mis.anadir({tema}, id);
        entorno->edicion.push_back(reloj.nsecsElapsed() / 1e6);
        quitar = !quitar;
        // The writer runs meanwhile, as it does while the member works.
        QCoreApplication::processEvents();
    }
    prueba::terminar(mis.esperarGuardado(), 60'000);
}

void BM_codificar(benchmark::State& estado)
{
    const MisPlaylists::Disco d = discoDePrueba();
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        const QByteArray texto = d.codificar();
        benchmark::DoNotOptimize(texto.size());
        entorno->codificar.push_back(reloj.nsecsElapsed() / 1e6);
    }
}

void BM_carga(benchmark::State& estado)
{
    Entorno& e = *entorno;
    for (auto _ : estado) {
        e.mis.reset();
        PausaMaxima pausa;
        QElapsedTimer total;
        total.start();
        e.mis = std::make_unique<MisPlaylists>(*e.cuenta, *e.dl, e.nucleo->nav, e.nucleo->estado, e.nucleo->red);
        const double creacion = total.nsecsElapsed() / 1e6;
        pausa.empezar();
        // Taking the read list on the main thread happens within one turn of the loop: the longest
        // gap includes it.
        prueba::terminar(e.mis->esperarCarga(), 120'000);
        const double pausaMaxima = pausa.terminar();
        e.cargaTotal.push_back(total.nsecsElapsed() / 1e6);
        e.cargaPrincipal.push_back(creacion);
        e.cargaPausaMaxima.push_back(pausaMaxima);
        if (e.mis->lista().size() != kPlaylists)
            estado.SkipWithError("the store did not load every playlist");
    }
}

} // namespace

BENCHMARK(BM_codificar)->Iterations(vueltas(5))->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_edicion)->Iterations(vueltas(400))->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_carga)->Iterations(vueltas(5))->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[])
{
    auto carpeta = casaAparte();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    Entorno e;
    entorno = &e;
    e.nucleo = std::make_unique<NucleoPrueba>();
    e.cuenta = std::make_unique<Cuenta>();
    e.dl = std::make_unique<Descargas>(e.nucleo->avisos);
    prueba::terminar(e.dl->esperarCarga());
    // The store's file, written the way the store writes it.
    {
        MisPlaylists escritor(*e.cuenta, *e.dl, e.nucleo->nav, e.nucleo->estado, e.nucleo->red);
        prueba::terminar(escritor.esperarCarga());
        const MisPlaylists::Disco d = discoDePrueba();
        for (const MiPlaylist& p : d.lista)
            escritor.crear(p.nombre, p.temas);
        escritor.terminarGuardado();
    }
    e.mis = std::make_unique<MisPlaylists>(*e.cuenta, *e.dl, e.nucleo->nav, e.nucleo->estado, e.nucleo->red);
    prueba::terminar(e.mis->esperarCarga(), 120'000);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double edicion = mediana(e.edicion);
    const double codificar = mediana(e.codificar);
    std::printf("\n%d playlists x %d tracks, median times:\n", kPlaylists, kTemas);
    std::printf("  one edit, main thread            %10.3f ms\n", edicion);
    std::printf("  encoding the whole store once    %10.3f ms\n", codificar);
    if (codificar > 0)
        std::printf("  ratio edit / encoding = %.5f\n", edicion / codificar);
    std::printf("  start: file read and applied     %10.3f ms\n", mediana(e.cargaTotal));
    std::printf("  start: creating the store        %10.3f ms\n", mediana(e.cargaPrincipal));
    std::printf("  start: longest main-thread stall %10.3f ms\n", mediana(e.cargaPausaMaxima));

    // A hostile file: one playlist named by thirty million characters. The start reads it off the main
    // thread and keeps the name cut, so the stall stays that of a small file.
    e.mis.reset();
    {
        MisPlaylists::Disco d;
        MiPlaylist enorme;
        enorme.id = QStringLiteral("ENORME");
        enorme.nombre = QString(segunHumo(30'000'000, 30'000), u'x');
        enorme.subida = true;
        d.lista.append(enorme);
        guardarArchivo(appSupport() + QStringLiteral("/mis-playlists.json"), d.codificar());
    }
    std::vector<double> pausas;
    qsizetype largo = 0;
    for (int i = 0; i < 3; ++i) {
        e.mis.reset();
        PausaMaxima pausa;
        pausa.empezar();
        e.mis = std::make_unique<MisPlaylists>(*e.cuenta, *e.dl, e.nucleo->nav, e.nucleo->estado, e.nucleo->red);
        prueba::terminar(e.mis->esperarCarga(), 120'000);
        pausas.push_back(pausa.terminar());
        largo = e.mis->lista().isEmpty() ? -1 : e.mis->lista().first().nombre.size();
    }
    std::printf("  start with a 30-million-character name: longest stall %.3f ms, name kept at %lld characters\n",
                mediana(pausas), static_cast<long long>(largo));
    if (const double normal = mediana(e.cargaPausaMaxima); normal > 0)
        std::printf("  ratio to the normal start's stall = %.2f\n", mediana(pausas) / normal);

    e.mis.reset();
    return 0;
}
