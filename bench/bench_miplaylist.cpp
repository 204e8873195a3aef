// A playlist of 2,000 tracks (half of them files of the DJ's own library) scrolled frame by frame,
// with one visible track's download ticking 20 times a second, against the same scroll without
// it, in the same run. Reports both frame times, their ratio, and the file-system lookups the
// window thread makes per frame: the rows paint from what the list saw of the files, never from
// the disk.
//
//   cmake -S . -B build-bench -G Ninja -DVRLN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-bench bench_miplaylist && QT_QPA_PLATFORM=offscreen build-bench/bench/bench_miplaylist
#include "app/red.h"
#include "app/seleccion.h"
#include "catalogue/descargas.h"
#include "medidas.h"
#include "playlists/vistas/vistamiplaylist.h"
#include "support/nucleo_prueba.h"
#include "tracks/contar_stat.h"
#include "ui/apariencia.h"
#include "ui/instalar.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kTemas = 2000;
constexpr int kPaso = 7;           // pixels scrolled per frame
constexpr int kRecorrido = 320;    // the scroll goes back and forth over this many pixels
constexpr int kCuadrosPorTic = 3;  // at 60 frames a second, 20 ticks a second

struct Entorno
{
    Descargas* dl = nullptr;
    std::unique_ptr<ListaMiPlaylist> lista;
    QString clave;
    std::vector<double> base;
    std::vector<double> conTic;
    int busquedas = 0;
    int cuadros = 0;
};
Entorno* entorno = nullptr;

void cuadros(benchmark::State& estado, bool tic, std::vector<double>& tiempos)
{
    ListaMiPlaylist& lista = *entorno->lista;
    QScrollBar* barra = lista.verticalScrollBar();
    barra->setValue(0);
    QApplication::processEvents();
    int cuadro = 0;
    int direccion = 1;
    double fraccion = 0;
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        if (tic)
            contarStat::empezar();
        int v = barra->value() + direccion * kPaso;
        if (v > kRecorrido || v < 0) {
            direccion = -direccion;
            v = barra->value() + direccion * kPaso;
        }
        barra->setValue(v);
        if (tic && cuadro % kCuadrosPorTic == 0) {
            fraccion = fraccion >= 0.99 ? 0.01 : fraccion + 0.01;
            entorno->dl->ponerEnCurso(entorno->clave, fraccion);
        }
        QApplication::processEvents();
        if (tic) {
            entorno->busquedas += contarStat::parar();
            ++entorno->cuadros;
        }
        tiempos.push_back(reloj.nsecsElapsed() / 1e6);
        ++cuadro;
    }
    entorno->dl->quitarEnCurso(entorno->clave);
    QApplication::processEvents();
}

void BM_desplazar(benchmark::State& estado)
{
    cuadros(estado, false, entorno->base);
}

void BM_desplazarConBajada(benchmark::State& estado)
{
    cuadros(estado, true, entorno->conTic);
}

} // namespace

BENCHMARK(BM_desplazar)->Iterations(vueltas(600))->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_desplazarConBajada)->Iterations(vueltas(600))->UseRealTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char* argv[])
{
    auto carpeta = casaAparteSinPantalla();
    QApplication app(argc, argv);
    aplicarAparienciaOscura(app);
    benchmark::Initialize(&argc, argv);

    NucleoPrueba nucleo;
    partes::interfaz::instalar(nucleo.programa);
    Descargas dl(nucleo.avisos);
    Entorno e;
    entorno = &e;
    e.dl = &dl;
    // Library files that exist, beside pool tracks.
    const QString musica = QDir::homePath() + QStringLiteral("/Music");
    QDir().mkpath(musica);
    MiPlaylist p;
    p.id = QStringLiteral("P");
    p.nombre = QStringLiteral("2000 temas");
    for (int i = 0; i < kTemas; ++i) {
        Tema t;
        if (i % 2) {
            t.origen = Origen::vdj;
            t.id = musica + QStringLiteral("/Artista - Tema ") + QString::number(i) + QStringLiteral(".mp3");
            QFile f(t.id);
            if (f.open(QIODevice::WriteOnly))
                f.write("ID3");
        } else {
            t.id = QString::number(i);
        }
        t.titulo = QStringLiteral("Tema número ") + QString::number(i);
        t.artista = QStringLiteral("Artista ") + QString::number(i % 37);
        t.bpm = 90 + i % 40;
        t.ext = QStringLiteral("mp3");
        p.temas << t;
    }
    e.clave = p.temas.at(2).clave();
    ModelosPlaylists m;
    m.dl = &dl;
    m.red = &nucleo.red;
    m.estado = &nucleo.estado;
    m.fila = {nullptr, &dl, &nucleo.seleccion, nullptr, &nucleo.red, &nucleo.estado, nullptr};
    e.lista = std::make_unique<ListaMiPlaylist>(p.id, m);
    e.lista->setPlaylist(p);
    e.lista->resize(1100, 700);
    e.lista->show();
    // The look at the library's files ends off the window thread before the frames start.
    QElapsedTimer espera;
    espera.start();
    while (e.lista->fila(1).estado().caso != MisPlaylists::Estado::Caso::local && espera.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double base = mediana(e.base);
    const double tic = mediana(e.conTic);
    std::printf("\n%d tracks, 1100 x 700, %d px per frame, median frame time:\n", kTemas, kPaso);
    std::printf("  scrolling              %8.3f ms\n", base);
    std::printf("  scrolling + download   %8.3f ms (one row ticking every %d frames)\n", tic, kCuadrosPorTic);
    if (base > 0)
        std::printf("  ratio with / without download = %.2f\n", tic / base);
    std::printf("  file-system lookups per frame on the window thread: %.2f\n",
                e.cuadros ? double(e.busquedas) / e.cuadros : 0.0);
    e.lista.reset();
    return 0;
}
