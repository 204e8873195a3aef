// The requests screen's rows: 300 requests in one list inside a scrolling screen, scrolled frame by
// frame with one visible request's download progress ticking 20 times a second, against the same
// rows scrolled without ticking, in the same run. Reports the frame times of both, their ratio, and
// how many rows one tick repaints with the screen still.
//
//   cmake -S . -B build-bench -G Ninja -DVRLN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-bench bench_filaspeticiones && QT_QPA_PLATFORM=offscreen build-bench/bench/bench_filaspeticiones
#include "catalogue/descargas.h"
#include "desplazamiento.h"
#include "requests/vistas/listapeticiones.h"
#include "support/nucleo_prueba.h"
#include "tracks/portada.h"
#include "ui/apariencia.h"
#include "ui/cargadorimagenes.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kFilas = 300;

struct Entorno
{
    std::unique_ptr<NucleoPrueba> nucleo;
    std::unique_ptr<Descargas> dl;
    std::unique_ptr<QScrollArea> pantalla;
    ListaPeticiones* lista = nullptr;
    QList<Peticion> peticiones;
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
    const int fila = filaQueSigueEnVista(kFilas, enVista, [&e] {
        e.pantalla->verticalScrollBar()->setValue(e.medidas.recorrido);
        QApplication::processEvents();
    });
    if (fila < 0)
        return 1;
    e.medidas.barra = e.pantalla->verticalScrollBar();
    e.medidas.dl = e.dl.get();
    e.medidas.clave = e.peticiones.at(fila).tema()->clave();
    e.medidas.contarPintadas = [&e](int* pintadas) { e.lista->delegado()->alPintar = contarEn<Peticion>(pintadas); };
    e.medidas.registrar();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    e.medidas.informar(qPrintable(QString::number(kFilas) + QStringLiteral(" request rows")), "900 x 700", "screen", fila);

    e.pantalla.reset();
    Portada::fijarCargador(nullptr);
    return 0;
}
