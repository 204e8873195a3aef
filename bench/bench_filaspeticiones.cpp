// The requests screen's rows: 300 requests in one list inside a scrolling screen, scrolled frame by
// frame with one visible request's download progress ticking 20 times a second, against the same
// rows scrolled without ticking, in the same run. Reports the frame times of both, their ratio, and
// how many rows one tick repaints with the screen still.
//
//   cmake -S . -B build-bench -G Ninja -DVRLN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-bench bench_filaspeticiones && QT_QPA_PLATFORM=offscreen build-bench/bench/bench_filaspeticiones
#include "catalogue/descargas.h"
#include "medidas.h"
#include "requests/vistas/listapeticiones.h"
#include "support/nucleo_prueba.h"
#include "tracks/portada.h"
#include "ui/apariencia.h"
#include "ui/cargadorimagenes.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kFilas = 300;
constexpr int kPaso = 7;           // pixels scrolled per frame
constexpr int kRecorrido = 320;    // the scroll goes back and forth over this many pixels
constexpr int kCuadrosPorTic = 3;  // at 60 frames a second, 20 ticks a second

struct Entorno
{
    std::unique_ptr<NucleoPrueba> nucleo;
    std::unique_ptr<Descargas> dl;
    std::unique_ptr<QScrollArea> pantalla;
    ListaPeticiones* lista = nullptr;
    QList<Peticion> peticiones;
    std::vector<double> base;
    std::vector<double> conTic;
    // The request whose download runs: one in sight over the whole scroll.
    int fila = 0;
    double filasPorTic = 0;
    int tics = 0;
};
Entorno* entorno = nullptr;

QString clave()
{
    return entorno->peticiones.at(entorno->fila).tema()->clave();
}

// One frame: scroll a step (and tick), then let the screen paint what became dirty.
void cuadros(benchmark::State& estado, bool tic, std::vector<double>& tiempos)
{
    QScrollBar* barra = entorno->pantalla->verticalScrollBar();
    barra->setValue(0);
    QApplication::processEvents();
    int cuadro = 0;
    int direccion = 1;
    double fraccion = 0;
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
            entorno->dl->ponerEnCurso(clave(), fraccion);
        }
        QApplication::processEvents();
        tiempos.push_back(reloj.nsecsElapsed() / 1e6);
        ++cuadro;
    }
    entorno->dl->quitarEnCurso(clave());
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

// Ticks alone, the screen still: how many rows each tick paints.
void BM_soloProgreso(benchmark::State& estado)
{
    int pintadas = 0;
    entorno->lista->delegado()->alPintar = [&pintadas](const Peticion&) { ++pintadas; };
    entorno->pantalla->verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    pintadas = 0;
    double fraccion = 0;
    for (auto _ : estado) {
        fraccion = fraccion >= 0.99 ? 0.01 : fraccion + 0.01;
        entorno->dl->ponerEnCurso(clave(), fraccion);
        QApplication::processEvents();
        ++entorno->tics;
    }
    entorno->filasPorTic = entorno->tics ? double(pintadas) / entorno->tics : 0;
    entorno->lista->delegado()->alPintar = {};
    entorno->dl->quitarEnCurso(clave());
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
    // The settings store the models read, as the program builds it.
    e.nucleo = std::make_unique<NucleoPrueba>();
    e.dl = std::make_unique<Descargas>(e.nucleo->avisos);
    // The covers' loader, without a disk cache; the requests carry no cover address.
    CargadorImagenes cargador{QString()};
    Portada::fijarCargador(&cargador);
    const QDateTime ahora = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < kFilas; ++i) {
        Peticion p;
        p.id = QString::number(i);
        p.estado = i % 4 == 0 ? QStringLiteral("en_cola") : QStringLiteral("nueva");
        p.tipo = i % 5 == 0 ? QStringLiteral("karaoke") : QStringLiteral("musica");
        p.titulo = QStringLiteral("Canción pedida número ") + QString::number(i);
        p.artista = QStringLiteral("Artista ") + QString::number(i % 37);
        p.temaId = QStringLiteral("t") + QString::number(i);
        p.nombre = QStringLiteral("Persona ") + QString::number(i % 50);
        p.votos = 1 + i % 3;
        p.propina = i % 7 == 0 ? 5 : 0;
        p.nota = i % 6 == 0 ? QStringLiteral("Para el cumpleaños de mi hermana, por favor") : QString();
        p.fecha = ahora.addSecs(-60 * i);
        e.peticiones << p;
    }
    // Without the requests model the rows still paint everything they show; the player and
    // pre-listening are left out as in the track list's benchmark.
    const ModelosFila modelos{.dl = e.dl.get()};
    e.pantalla = std::make_unique<QScrollArea>();
    e.pantalla->setWidgetResizable(true);
    auto* cuerpo = new QWidget;
    auto* columna = new QVBoxLayout(cuerpo);
    e.lista = new ListaPeticiones(nullptr, false, {}, modelos, cuerpo);
    e.lista->setPeticiones(e.peticiones);
    columna->addWidget(e.lista);
    columna->addStretch(1);
    e.pantalla->setWidget(cuerpo);
    e.pantalla->resize(900, 700);
    e.pantalla->show();
    QApplication::processEvents();

    // The first row seen both at the top and at the far end of the scroll.
    const auto enVista = [&e](int fila) {
        const QRect r = e.lista->rectDeFila(e.lista->modelo()->index(fila));
        const QRect enPantalla(e.lista->viewport()->mapTo(e.pantalla->viewport(), r.topLeft()), r.size());
        return enPantalla.top() >= 0 && enPantalla.bottom() < e.pantalla->viewport()->height();
    };
    e.fila = filaQueSigueEnVista(kFilas, enVista, [&e] {
        e.pantalla->verticalScrollBar()->setValue(kRecorrido);
        QApplication::processEvents();
    });
    if (e.fila < 0)
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double base = mediana(e.base);
    const double tic = mediana(e.conTic);
    std::printf("\n%d request rows, 900 x 700, %d px per frame, median frame time:\n", kFilas, kPaso);
    std::printf("  scrolling             %8.3f ms\n", base);
    std::printf("  scrolling + progress  %8.3f ms (one row ticking every %d frames)\n", tic, kCuadrosPorTic);
    if (base > 0)
        std::printf("  ratio with / without progress = %.2f\n", tic / base);
    std::printf("  rows painted per progress tick, screen still: %.2f (row %d)\n", e.filasPorTic, e.fila);

    e.pantalla.reset();
    Portada::fijarCargador(nullptr);
    return 0;
}
