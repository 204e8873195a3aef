// A track list of 500 rows scrolled frame by frame, with one visible row's download progress
// ticking 20 times a second, against the same list scrolled without ticking, in the same run.
// Reports the frame times of both, their ratio, and how many rows one tick repaints.
//
//   cmake -S . -B build-bench -G Ninja -DVRLN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-bench bench_listatemas && QT_QPA_PLATFORM=offscreen build-bench/bench/bench_listatemas
#include "app/red.h"
#include "app/seleccion.h"
#include "catalogue/descargas.h"
#include "desplazamiento.h"
#include "support/interfaz_prueba.h"
#include "tracks/listatemas.h"
#include "ui/apariencia.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kFilas = 500;

struct Entorno
{
    std::unique_ptr<InterfazPrueba> nucleo;
    std::unique_ptr<Descargas> dl;
    std::unique_ptr<Red> red;
    std::unique_ptr<ListaTemas> lista;
    QList<Tema> temas;
    MedidasDesplazamiento medidas;
};

} // namespace

int main(int argc, char* argv[])
{
    auto carpeta = casaAparteSinPantalla();
    QApplication app(argc, argv);
    aplicarAparienciaOscura(app);
    benchmark::Initialize(&argc, argv);

    Entorno e;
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
    const int fila = filaQueSigueEnVista(kFilas, enVista, [&e] {
        e.lista->verticalScrollBar()->setValue(e.medidas.recorrido);
        QApplication::processEvents();
    });
    if (fila < 0)
        return 1;
    e.medidas.barra = e.lista->verticalScrollBar();
    e.medidas.dl = e.dl.get();
    e.medidas.clave = e.temas.at(fila).clave();
    e.medidas.contarPintadas = [&e](int* pintadas) { e.lista->delegado()->alPintar = contarEn<Tema>(pintadas); };
    e.medidas.registrar();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    e.medidas.informar("500 rows", "900 x 700", "list", fila);

    e.lista.reset();
    return 0;
}
