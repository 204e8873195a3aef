// The likes screen's list at 10,000 likes: one keystroke of the search (filter, sort by the chosen
// order, and hand the rows to the list's model) in each order, and the index a change of the likes
// builds (every like folded and given its sort keys, once), each against copying the 10,000 tracks
// once, in the same run. Repaints reuse the list (the screen keeps it until the likes, the search
// or the order move), so a keystroke is the whole of the screen's work while typing.
//
//   cmake -S . -B build-bench -G Ninja -DVRLN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-bench bench_pantallamegusta && build-bench/bench/bench_pantallamegusta
#include "medidas.h"
#include "services/listamegusta.h"
#include "tracks/listatemas.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

namespace {

const int kLikes = segunHumo(10'000, 100);
// What a member types, one key at a time, then erases.
const QStringList kTecleado{QStringLiteral("r"), QStringLiteral("re"), QStringLiteral("reg"), QStringLiteral("regg"),
                            QStringLiteral("reg"), QStringLiteral("re"), QStringLiteral("r"), QString()};

struct Entorno
{
    QHash<QString, MeGusta::Item> items;
    listaMeGusta::Indice indice;
    std::vector<double> indexar;
    ModeloTemas* modelo = nullptr;
    std::vector<double> copiar;
    std::vector<double> tecla[3];
};
Entorno* entorno = nullptr;

const char* const kOrdenes[3] = {listaMeGusta::kFecha, listaMeGusta::kArtista, listaMeGusta::kTitulo};

Tema tema(int i)
{
    Tema t;
    t.id = QString::number(100000 + i);
    t.origen = Origen::pool;
    t.titulo = QStringLiteral("Canción número %1").arg(i);
    t.artista = (i % 5 ? QStringLiteral("Artista %1") : QStringLiteral("Ñandú %1")).arg(i % 97);
    t.version = i % 4 ? QStringLiteral("Clean") : QStringLiteral("Reggaeton Extended Mix");
    t.ext = QStringLiteral("mp3");
    return t;
}

void BM_copiar(benchmark::State& estado)
{
    const QList<Tema> lista = listaMeGusta::visibles(entorno->items, QString(), QString());
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        QList<Tema> copia;
        copia.reserve(lista.size());
        for (const Tema& t : lista)
            copia.append(t);
        benchmark::DoNotOptimize(copia.data());
        entorno->copiar.push_back(reloj.nsecsElapsed() / 1e6);
    }
}

void BM_tecla(benchmark::State& estado)
{
    const int cual = int(estado.range(0));
    int i = 0;
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        const QList<Tema> lista = listaMeGusta::visibles(entorno->indice, kTecleado[i++ % kTecleado.size()],
                                                         QString::fromLatin1(kOrdenes[cual]));
        entorno->modelo->setTemas(lista);
        entorno->tecla[cual].push_back(reloj.nsecsElapsed() / 1e6);
    }
}

void BM_indexar(benchmark::State& estado)
{
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        entorno->indice = listaMeGusta::indexar(entorno->items);
        entorno->indexar.push_back(reloj.nsecsElapsed() / 1e6);
    }
}

} // namespace

BENCHMARK(BM_indexar)->Iterations(vueltas(10))->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_copiar)->Iterations(vueltas(40))->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tecla)->Arg(0)->Arg(1)->Arg(2)->Iterations(vueltas(40))->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[])
{
    auto carpeta = casaAparteSinPantalla();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    Entorno e;
    entorno = &e;
    for (int i = 0; i < kLikes; ++i) {
        const Tema t = tema(i);
        e.items.insert(t.clave(), MeGusta::Item{t, 1772366400000.0 + i});
    }
    ModeloTemas modelo;
    e.modelo = &modelo;
    benchmark::RunSpecifiedBenchmarks();

    const double base = mediana(e.copiar);
    std::printf("\n%d likes, median times:\n", kLikes);
    std::printf("  copying the list                   %8.3f ms\n", base);
    const double indexar = mediana(e.indexar);
    std::printf("  index after a change of the likes  %8.3f ms", indexar);
    if (base > 0)
        std::printf("  (ratio %.1f)", indexar / base);
    std::printf("\n");
    for (int i = 0; i < 3; ++i) {
        const double t = mediana(e.tecla[i]);
        std::printf("  keystroke, order %-8s          %8.3f ms", kOrdenes[i], t);
        if (base > 0)
            std::printf("  (ratio %.1f)", t / base);
        std::printf("\n");
    }
    return 0;
}
