// The DJ area's directory scrolled a frame at a time, 40 px per frame, with 2,000 DJs against the
// same screen with 20, in the same run: the grid builds only the cards near sight, so a long
// directory should cost about what a short one does. A frame is the scroll, the events it posts
// (cards made as they come near) and a synchronous repaint. Reports the median frame time of each,
// their ratio and the cards built at the end.
//
//   cmake -S . -B build-bench -G Ninja -DVRLN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-bench bench_areadjs && build-bench/bench/bench_areadjs
#include "community/banco_vistasdjs.h"
#include "community/vistas/rejilladjs.h"
#include "community/vistas/vistaareadjs.h"
#include "home/vistas/estante.h"
#include "medidas.h"
#include "support/direcciones.h"
#include "support/entorno.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QScrollBar>
#include <QTest>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kPaso = 40;

struct Entorno
{
    ServicioFalso servicio;
    std::unique_ptr<HogarTemporal> hogar;
    std::unique_ptr<BancoVistasDJs> banco;
    std::map<int, std::vector<double>> cuadros;
    std::map<int, qsizetype> hechas;
};
Entorno* entorno = nullptr;

QJsonObject directorio(int n)
{
    QJsonArray djs;
    for (int i = 1; i <= n; ++i) {
        QJsonObject d = ServicioDJsFalso::dj(i, QStringLiteral("dj%1").arg(i), QStringLiteral("DJ número %1").arg(i));
        d.insert(QStringLiteral("region"), QStringLiteral("Región %1").arg(i % 17));
        d.insert(QStringLiteral("pais_nombre"), QStringLiteral("Puerto Rico"));
        d.insert(QStringLiteral("seguidores"), i % 50);
        d.insert(QStringLiteral("n_playlists"), 1 + i % 4);
        djs.append(d);
    }
    return QJsonObject{{QStringLiteral("djs"), djs}};
}

void BM_desplazar(benchmark::State& estado)
{
    const int n = int(estado.range(0));
    BancoVistasDJs& b = *entorno->banco;
    b.djs().responder(QStringLiteral("descubrir"), RespuestaFalsa::json(directorio(n)));
    VistaAreaDJs v(b.area(), b.nav());
    v.resize(1000, 800);
    v.show();
    if (!QTest::qWaitFor([&] { return b.area().djs().size() == n && !b.area().cargando(); })) {
        estado.SkipWithError("the directory did not load");
        return;
    }
    QTest::qWait(50);
    QScrollBar* barra = v.verticalScrollBar();
    int sentido = 1;
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        int siguiente = barra->value() + sentido * kPaso;
        // A short page goes back and forth over what it has.
        if (siguiente > barra->maximum() || siguiente < 0) {
            sentido = -sentido;
            siguiente = barra->value() + sentido * kPaso;
        }
        barra->setValue(siguiente);
        QCoreApplication::processEvents();
        v.viewport()->repaint();
        QCoreApplication::processEvents();
        entorno->cuadros[n].push_back(reloj.nsecsElapsed() / 1e6);
    }
    if (auto* r = v.findChild<RejillaDJs*>(QStringLiteral("rejilla")))
        entorno->hechas[n] = r->rejilla()->hechos();
}

} // namespace

BENCHMARK(BM_desplazar)->Arg(20)->Arg(2000)->Iterations(vueltas(300))->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[])
{
    auto carpeta = casaAparteSinPantalla();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Entorno e;
    entorno = &e;
    if (!prueba::arrancarServicio(e.servicio))
        return 1;
    e.hogar = std::make_unique<HogarTemporal>();
    e.banco = std::make_unique<BancoVistasDJs>(e.servicio);
    if (!QTest::qWaitFor([&] { return e.banco->d.b.c.cuenta.dentro(); }))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double corto = mediana(e.cuadros[20]);
    const double largo = mediana(e.cuadros[2000]);
    std::printf("\nmedian frame while scrolling %d px: 20 DJs %.3f ms, 2,000 DJs %.3f ms", kPaso, corto, largo);
    if (corto > 0)
        std::printf("; ratio %.2f", largo / corto);
    std::printf("\ncards built at the end: %lld of 20, %lld of 2,000\n", static_cast<long long>(e.hechas[20]),
                static_cast<long long>(e.hechas[2000]));
    e.banco.reset();
    e.hogar.reset();
    return 0;
}
