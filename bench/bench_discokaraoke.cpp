// The DJ's karaoke list for the public request page at its cap of 40,000 pairs: the whole
// preparation (the index query, the JSON text, its SHA-1, the DEFLATE compression and the URL-safe
// Base64) against the index query alone on the same index, in the same run; then the main thread's
// longest stall while the requests model prepares and sends it in the background.
//
//   cmake -S . -B build-bench -G Ninja -DVRLN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-bench bench_discokaraoke && build-bench/bench/bench_discokaraoke
#include "app/cuenta.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "medidas.h"
#include "player/medios_falsos.h"
#include "player/reproductor.h"
#include "player/tiempo.h"
#include "player/vecinos_falsos.h"
#include "requests/discokaraoke.h"
#include "requests/peticiones.h"
#include "support/archivos_prueba.h"
#include "support/montajes_falsos.h"
#include "support/nucleo_prueba.h"
#include "support/secretos_memoria.h"
#include "vdj/library/bibliotecavdj.h"
#include "vdj/library/mivirtualdj.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// More karaokes than the cap, so that the cap applies.
const int kKaraokes = segunHumo(42000, 100);

std::vector<double> tiemposConsulta;
std::vector<double> tiemposPreparar;
std::shared_ptr<BibliotecaVDJ> indice;

// A database of karaokes with accents, quotes and "/" in their names, their files on disk.
QString generar(const QString& raiz)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VirtualDJ_Database Version=\"2023\">\n";
    for (int i = 0; i < kKaraokes; ++i) {
        const QString carpeta = raiz + QStringLiteral("/k") + QString::number(i % 50);
        const QString ruta = carpeta + QStringLiteral("/") + QString::number(i) + QStringLiteral(".mp4");
        if (i < 50)
            QDir().mkpath(carpeta);
        QFile(ruta).open(QIODevice::WriteOnly);
        xml += "<Song FilePath=\"" + ruta.toUtf8() + "\"><Tags Author=\"Artista " + QByteArray::number(i % 900)
            + " &amp; Cía/Olé\" Title=\"Canción &quot;" + QByteArray::number(i) + "&quot; d&apos;amor\" Genre=\"Karaoke\" />"
            + "<Infos SongLength=\"200\" /></Song>\n";
    }
    xml += "</VirtualDJ_Database>\n";
    const QString archivo = raiz + QStringLiteral("/VirtualDJ/database.xml");
    prueba::escribir(archivo, xml);
    return archivo;
}

void BM_consulta(benchmark::State& estado)
{
    for (auto _ : estado) {
        QElapsedTimer t;
        t.start();
        const auto pares = indice->karaokesPublico(discokaraoke::kTope);
        benchmark::DoNotOptimize(pares ? pares->size() : 0);
        tiemposConsulta.push_back(t.nsecsElapsed() / 1e6);
    }
    estado.counters["ms"] = mediana(tiemposConsulta);
}

void BM_preparar(benchmark::State& estado)
{
    for (auto _ : estado) {
        QElapsedTimer t;
        t.start();
        const auto d = discokaraoke::preparar(std::nullopt);
        benchmark::DoNotOptimize(d ? d->lista.size() : 0);
        tiemposPreparar.push_back(t.nsecsElapsed() / 1e6);
    }
    estado.counters["ms"] = mediana(tiemposPreparar);
}

struct Entorno
{
    // The requests fetch their tracks ahead through this catalogue.
    Entorno() { dl.usarCatalogo(&cat); }

    NucleoPrueba nucleo;
    SecretosMemoria secretos;
    Cuenta cuenta;
    FabricaFalsa fabrica;
    Tiempo tiempo;
    VecinosFalsos vecinos;
    Reproductor rep{fabrica, vecinos, nullptr, tiempo};
    Descargas dl{nucleo.avisos};
    Catalogo cat{cuenta, nucleo.nav, dl};
    Peticiones pet{cuenta, nucleo.nav, nucleo.estado, rep, nucleo.avisos, cat, dl};
    MiVirtualDJ mi;
};

// The main thread's longest stall over a few uploads started from the model (no one is signed in,
// so the request ends at once and only the preparation is left).
double pausaDelModelo()
{
    Entorno e;
    e.pet.unirBiblioteca(e.mi);
    e.pet.aplicar(QJsonObject{{QStringLiteral("abierto"), true},
                              {QStringLiteral("config"), QJsonObject{{QStringLiteral("karaoke"), true}}},
                              {QStringLiteral("disco_firma"), QStringLiteral("otra")}});
    PausaMaxima pausa;
    double mayor = 0;
    for (int i = 0; i < 5; ++i) {
        while (e.pet.discoSubiendo())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        pausa.empezar();
        e.pet.sincronizarDisco(true);
        QDeadlineTimer limite(60'000);
        while (e.pet.discoSubiendo() && !limite.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        mayor = std::max(mayor, pausa.terminar());
    }
    return mayor;
}

} // namespace

BENCHMARK(BM_consulta)->Iterations(vueltas(15))->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_preparar)->Iterations(vueltas(15))->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[])
{
    const auto casa = casaAparte();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const MontajesFalsos montajes(QStringList{QStringLiteral("/")});
    const QString raiz = casa->path() + QStringLiteral("/Disco");
    const QString base = generar(raiz);
    indice = BibliotecaVDJ::abrir(casa->path() + QStringLiteral("/indice.sqlite"));
    if (!indice || !indice->leer(FuenteVDJ{base, BibliotecaVDJ::raiz(base)})) {
        std::printf("the index could not be built\n");
        return 1;
    }
    MiVirtualDJ::usarBiblioteca(indice);
    const auto pares = indice->karaokesPublico(discokaraoke::kTope);
    const auto d = discokaraoke::preparar(std::nullopt);
    std::printf("list: %lld pairs, %lld KB compressed, %lld characters sent\n",
                static_cast<long long>(pares ? pares->size() : 0), static_cast<long long>(d ? d->bytes / 1024 : 0),
                static_cast<long long>(d ? d->lista.size() : 0));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double pausa = pausaDelModelo();
    MiVirtualDJ::usarBiblioteca(nullptr);
    indice.reset();
    const double base0 = mediana(tiemposConsulta);
    const double propio = mediana(tiemposPreparar);
    if (base0 > 0)
        std::printf("\nmedian of 15: index query %.2f ms, whole preparation %.2f ms; ratio preparation / query = "
                    "%.2f\nmain thread's longest stall over 5 uploads from the model: %.2f ms\n",
                    base0, propio, propio / base0, pausa);
    return 0;
}
