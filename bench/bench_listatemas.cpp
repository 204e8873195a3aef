// A track list of 500 rows scrolled frame by frame, with one visible row's download progress
// ticking 20 times a second, against the same list scrolled without ticking, in the same run.
// Reports the frame times of both, their ratio, and how many rows one tick repaints.
//
//   cmake -S . -B build-bench -G Ninja -DVRLN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-bench bench_listatemas && QT_QPA_PLATFORM=offscreen build-bench/bench/bench_listatemas
#include "app/red.h"
#include "app/seleccion.h"
#include "catalogue/descargas.h"
#include "medidas.h"
#include "support/interfaz_prueba.h"
#include "tracks/listatemas.h"
#include "ui/apariencia.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kFilas = 500;
constexpr int kPaso = 7;           // pixels scrolled per frame
constexpr int kRecorrido = 320;    // the scroll goes back and forth over this many pixels
constexpr int kCuadrosPorTic = 3;  // at 60 frames a second, 20 ticks a second

struct Entorno
{
    std::unique_ptr<InterfazPrueba> nucleo;
    std::unique_ptr<Descargas> dl;
    std::unique_ptr<Red> red;
    std::unique_ptr<ListaTemas> lista;
    QList<Tema> temas;
    std::vector<double> base;
    std::vector<double> conTic;
    // The row whose download runs: one in sight over the whole scroll.
    int fila = 0;
    double filasPorTic = 0;
    int tics = 0;
};
Entorno* entorno = nullptr;

// One frame: scroll a step (and tick), then let the list paint what became dirty.
void cuadros(benchmark::State& estado, bool tic, std::vector<double>& tiempos)
{
    ListaTemas& lista = *entorno->lista;
    QScrollBar* barra = lista.verticalScrollBar();
    barra->setValue(0);
    QApplication::processEvents();
    int cuadro = 0;
    int direccion = 1;
    double fraccion = 0;
    const QString clave = entorno->temas.at(entorno->fila).clave();
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        int v = barra->value() + direccion * kPaso;
        if (v > kRecorrido || v < 0) {
            direccion = -direccion;
            v = barra->value() + direccion * kPaso;
        }
        barra->setValue(v);
        if (tic && cuadro % kCuadrosPorTic == 0) {
            fraccion = fraccion >= 0.99 ? 0.01 : fraccion + 0.01;
            entorno->dl->ponerEnCurso(clave, fraccion);
        }
        QApplication::processEvents();
        tiempos.push_back(reloj.nsecsElapsed() / 1e6);
        ++cuadro;
    }
    entorno->dl->quitarEnCurso(clave);
    QApplication::processEvents();
}

void BM_desplazar(benchmark::State& estado)
{
    cuadros(estado, false, entorno->base);
}

void BM_desplazarConProgreso(benchmark::State& estado)
{
    cuadros(estado, true, entorno->conTic);
}

// Ticks alone, the list still: how many rows each tick paints.
void BM_soloProgreso(benchmark::State& estado)
{
    ListaTemas& lista = *entorno->lista;
    int pintadas = 0;
    lista.delegado()->alPintar = [&pintadas](const Tema&) { ++pintadas; };
    const QString clave = entorno->temas.at(entorno->fila).clave();
    lista.verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    pintadas = 0;
    double fraccion = 0;
    for (auto _ : estado) {
        fraccion = fraccion >= 0.99 ? 0.01 : fraccion + 0.01;
        entorno->dl->ponerEnCurso(clave, fraccion);
        QApplication::processEvents();
        ++entorno->tics;
    }
    entorno->filasPorTic = entorno->tics ? double(pintadas) / entorno->tics : 0;
    lista.delegado()->alPintar = {};
    entorno->dl->quitarEnCurso(clave);
    QApplication::processEvents();
}

} // namespace

BENCHMARK(BM_desplazar)->Iterations(vueltas(600))->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_desplazarConProgreso)->Iterations(vueltas(600))->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_soloProgreso)->Iterations(vueltas(200))->UseRealTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char* argv[])
{
    auto carpeta = casaAparteSinPantalla();
    QApplication app(argc, argv);
    aplicarAparienciaOscura(app);
    benchmark::Initialize(&argc, argv);

    Entorno e;
    entorno = &e;
    // The settings store the models read and the picture loader the rows draw with, as the program
    // builds them (one program context).
    e.nucleo = std::make_unique<InterfazPrueba>();
    e.dl = std::make_unique<Descargas>(e.nucleo->avisos);
    e.red = std::make_unique<Red>(false);
    for (int i = 0; i < kFilas; ++i) {
        Tema t;
        t.id = QString::number(i);
        t.titulo = QStringLiteral("Tema número ") + QString::number(i);
        t.artista = QStringLiteral("Artista ") + QString::number(i % 37);
        t.version = i % 3 ? QStringLiteral("Clean") : QString();
        t.genero = QStringLiteral("Reggaeton");
        t.bpm = 90 + i % 40;
        t.duracion = 180 + i % 90;
        t.tono = QStringLiteral("8A");
        t.esVideo = i % 5 == 0;
        e.temas << t;
    }
    // No player or pre-listening: the rows then draw neither overlay nor pre-listen state.
    const ModelosFila modelos{nullptr, e.dl.get(), &e.nucleo->seleccion, nullptr, e.red.get(), &e.nucleo->estado};
    e.lista = std::make_unique<ListaTemas>(
        ListaTemas::Campos{.titulo = QStringLiteral("500 temas"), .subtitulo = QStringLiteral("Banco de pruebas"),
                           .temas = e.temas},
        nullptr, modelos);
    e.lista->resize(900, 700);
    e.lista->show();
    QApplication::processEvents();
    // The first row seen both at the top and at the far end of the scroll.
    const auto enVista = [&e](int fila) {
        const QRect r = e.lista->rectFila(fila);
        return r.top() >= 0 && r.bottom() < e.lista->viewport()->height();
    };
    e.fila = filaQueSigueEnVista(kFilas, enVista, [&e] {
        e.lista->verticalScrollBar()->setValue(kRecorrido);
        QApplication::processEvents();
    });
    if (e.fila < 0)
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double base = mediana(e.base);
    const double tic = mediana(e.conTic);
    std::printf("\n500 rows, 900 x 700, %d px per frame, median frame time:\n", kPaso);
    std::printf("  scrolling             %8.3f ms\n", base);
    std::printf("  scrolling + progress  %8.3f ms (one row ticking every %d frames)\n", tic, kCuadrosPorTic);
    if (base > 0)
        std::printf("  ratio with / without progress = %.2f\n", tic / base);
    std::printf("  rows painted per progress tick, list still: %.2f (row %d)\n", e.filasPorTic, e.fila);

    e.lista.reset();
    return 0;
}
