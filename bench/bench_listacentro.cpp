// The companion's central list of 1000 songs scrolled frame by frame while VirtualDJ's bridge
// announces 30 states a second and one visible song's download ticks 20 times a second, against the
// same list scrolled idle, in the same run. Every state is counted as one that changes more than
// positions (the worst case: each repaints the rows). Also one reload of the 1000 songs from the
// library: the main thread's time from the call to the rows on screen.
//
//   ninja -C build-h bench_listacentro && QT_QPA_PLATFORM=offscreen build-h/bench/bench_listacentro
#include "companion/navegador/vistas/listacentro.h"
#include "companion/vecinos_lista_falsos.h"
#include "console/arrastrecompa.h"
#include "desplazamiento.h"
#include "medidas.h"
#include "support/banco_catalogo.h"
#include "support/banco_vdj.h"
#include "support/esperar.h"
#include "ui/apariencia.h"
#include "ui/instalar.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kFilas = 1000;
constexpr int kPaso = 7;             // pixels scrolled per frame
constexpr int kRecorrido = 600;      // the scroll goes back and forth over this many pixels
constexpr int kCuadrosPorEstado = 2; // at 60 frames a second, 30 bridge states a second
constexpr int kCuadrosPorTic = 3;    // and 20 download ticks a second

struct Entorno
{
    std::unique_ptr<BancoCatalogo> b;
    std::unique_ptr<BancoVDJ> vdj;
    std::unique_ptr<ArrastreCompa> arrastre;
    std::unique_ptr<VecinosListaFalsos> v;
    std::unique_ptr<ListaCompa> lc;
    std::unique_ptr<ListaCentro> vista;
    QString clave;
    std::vector<double> base;
    std::vector<double> conCarga;
    std::vector<double> recargas;
};
Entorno* entorno = nullptr;

void cuadros(benchmark::State& estado, bool carga, std::vector<double>& tiempos)
{
    ProgresoQueAvanza progreso(entorno->b->dl, entorno->clave);
    desplazarCuadros(estado, *entorno->vista->vista()->verticalScrollBar(), kPaso, kRecorrido, tiempos, [&](int cuadro) {
        if (carga && cuadro % kCuadrosPorEstado == 0)
            Q_EMIT entorno->vdj->puente->cambiado();
        if (carga && cuadro % kCuadrosPorTic == 0)
            progreso.tic();
    });
}

void BM_desplazar(benchmark::State& estado)
{
    cuadros(estado, false, entorno->base);
}

void BM_desplazarConPuenteYBajada(benchmark::State& estado)
{
    cuadros(estado, true, entorno->conCarga);
}

// The library's 1000 songs loaded again, up to the rows painted.
void BM_recargar(benchmark::State& estado)
{
    const NodoCompa miVDJ = NodoCompa::de(NodoCompa::Caso::miVDJ);
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        QCoro::Task<> t = entorno->lc->cargar(miVDJ, QString());
        if (!prueba::terminar(std::move(t)))
            estado.SkipWithError("the load did not end");
        entorno->vista->vista()->viewport()->repaint();
        entorno->recargas.push_back(reloj.nsecsElapsed() / 1e6);
    }
}

} // namespace

BENCHMARK(BM_desplazar)->Iterations(vueltas(600))->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_desplazarConPuenteYBajada)->Iterations(vueltas(600))->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_recargar)->Iterations(vueltas(20))->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[])
{
    auto carpeta = casaAparteSinPantalla();
    QApplication app(argc, argv);
    aplicarAparienciaOscura(app);
    benchmark::Initialize(&argc, argv);

    Entorno e;
    entorno = &e;
    e.b = std::make_unique<BancoCatalogo>();
    partes::interfaz::instalar(e.b->nucleo.programa);
    e.vdj = std::make_unique<BancoVDJ>();
    e.arrastre = std::make_unique<ArrastreCompa>(e.b->dl);
    e.v = std::make_unique<VecinosListaFalsos>();
    for (int i = 0; i < kFilas; ++i) {
        Tema t;
        t.id = QStringLiteral("/musica/%1.mp3").arg(i);
        t.origen = Origen::vdj;
        t.titulo = QStringLiteral("Tema número ") + QString::number(i);
        t.artista = QStringLiteral("Artista ") + QString::number(i % 37);
        t.bpm = 90 + i % 40;
        t.duracion = 180 + i % 90;
        t.tono = QStringLiteral("8A");
        e.v->biblioteca << t;
    }
    e.lc = std::make_unique<ListaCompa>(e.b->cat, *e.arrastre, e.b->nucleo.preferencias, *e.v, e.b->cuenta);
    ModelosCentro m;
    m.lc = e.lc.get();
    m.pref = &e.b->nucleo.preferencias;
    m.fila.dl = &e.b->dl;
    m.fila.red = &e.b->nucleo.red;
    m.hacia.p = e.vdj->puente.get();
    m.hacia.dl = &e.b->dl;
    m.arrastre = e.arrastre.get();
    e.vista = std::make_unique<ListaCentro>(m);
    e.vista->resize(1200, 800);
    e.vista->mostrar(NodoCompa::de(NodoCompa::Caso::miVDJ));
    e.vista->show();
    if (!prueba::terminar(e.lc->cargar(NodoCompa::de(NodoCompa::Caso::miVDJ), QString())) || e.lc->filas().size() != kFilas) {
        std::fprintf(stderr, "the list did not load its %d songs\n", kFilas);
        return 1;
    }
    // The third song: in sight over the whole scroll's first screen.
    e.clave = e.lc->filas().at(2).tema->clave();
    QApplication::processEvents();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double base = mediana(e.base);
    const double carga = mediana(e.conCarga);
    std::printf("\n%d songs, 1200 x 800, %d px per frame, median frame time:\n", kFilas, kPaso);
    std::printf("  scrolling idle                           %8.3f ms\n", base);
    std::printf("  scrolling + 30 bridge states/s + 20 ticks %8.3f ms\n", carga);
    if (base > 0)
        std::printf("  ratio with / without = %.2f\n", carga / base);
    std::printf("  one reload of %d songs, main thread, median: %.2f ms\n", kFilas, mediana(e.recargas));

    e.vista.reset();
    e.lc.reset();
    return 0;
}
