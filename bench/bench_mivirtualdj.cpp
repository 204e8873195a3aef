// The "Mi VirtualDJ" screen over a generated 100 000-song index: from the search text set to the list
// shown (the screen's search on its worker, the answer applied, the list laid out and painted),
// against the bare query on the same index for the same words, the two alternating in every
// repetition. The typing pause is left out: the screen runs on a clock that never waits.
//
//   cmake -S . -B build-bench -G Ninja -DVRLN_BENCH=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
//   ninja -C build-bench bench_mivirtualdj && build-bench/bench/bench_mivirtualdj
#include "app/claves.h"
#include "app/red.h"
#include "app/seleccion.h"
#include "base/reloj.h"
#include "catalogue/descargas.h"
#include "generar_vdj.h"
#include "medidas.h"
#include "support/nucleo_prueba.h"
#include "tracks/listatemas.h"
#include "ui/apariencia.h"
#include "vdj/library/vistas/vistamivirtualdj.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

// Waits nothing: the typing pause is not what is measured.
class RelojSinEspera final : public Reloj
{
public:
    QDateTime ahora() const override { return m_sistema.ahora(); }
    std::chrono::nanoseconds monotono() const override { return m_sistema.monotono(); }
    QCoro::Task<> esperar(std::chrono::milliseconds) override { co_return; }

private:
    RelojSistema m_sistema;
};

struct Entorno
{
    std::unique_ptr<QTemporaryDir> dir;
    QStringList palabras;
    std::shared_ptr<BibliotecaVDJ> indice;
    std::unique_ptr<MiVirtualDJ> m;
    std::unique_ptr<VistaMiVirtualDJ> v;
};
Entorno* entorno = nullptr;

void BM_textoALista(benchmark::State& estado)
{
    Entorno& e = *entorno;
    std::vector<double> vista;
    std::vector<double> consulta;
    qsizetype i = 0;
    for (auto _ : estado) {
        const QString palabra = e.palabras.at(i++ % e.palabras.size());

        QElapsedTimer reloj;
        reloj.start();
        const auto r = e.indice->buscar(palabra, FiltroVDJ::todo, OrdenVDJ::artista, VistaMiVirtualDJ::kLimite, false);
        benchmark::DoNotOptimize(r.total);
        consulta.push_back(double(reloj.nsecsElapsed()) / 1e6);

        QEventLoop lazo;
        const auto conexion = QObject::connect(e.v.get(), &VistaMiVirtualDJ::buscada, &lazo, &QEventLoop::quit);
        reloj.restart();
        e.v->setQ(palabra);
        lazo.exec();
        e.v->repaint();
        vista.push_back(double(reloj.nsecsElapsed()) / 1e6);
        QObject::disconnect(conexion);
        // Back to the whole library between words, outside the measure.
        QEventLoop vuelta;
        const auto otra = QObject::connect(e.v.get(), &VistaMiVirtualDJ::buscada, &vuelta, &QEventLoop::quit);
        e.v->setQ(QString());
        vuelta.exec();
        QObject::disconnect(otra);
    }
    estado.counters["consulta_ms"] = mediana(consulta);
    estado.counters["vista_ms"] = mediana(vista);
    estado.counters["ratio"] = mediana(vista) / mediana(consulta);
    estado.counters["pistas"] = double(e.indice->conteos().visibles);
}

} // namespace

BENCHMARK(BM_textoALista)->Iterations(60)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[])
{
    auto carpeta = casaAparteSinPantalla();
    QApplication app(argc, argv);
    aplicarAparienciaOscura(app);
    benchmark::Initialize(&argc, argv);

    NucleoPrueba nucleo;
    RelojSinEspera reloj;
    Reloj::instalar(&reloj);
    Descargas dl(nucleo.avisos);
    Red red(false);
    Entorno e;
    entorno = &e;
    e.dir = std::make_unique<QTemporaryDir>();
    const QString xml = e.dir->filePath(QStringLiteral("VirtualDJ/database.xml"));
    QDir().mkpath(e.dir->filePath(QStringLiteral("VirtualDJ")));
    e.palabras = generarBaseVDJ(xml, e.dir->path(), 100000);
    e.indice = BibliotecaVDJ::abrir(e.dir->filePath(QStringLiteral("mi-virtualdj.sqlite")));
    e.indice->leer(FuenteVDJ{xml, e.dir->path()});
    MiVirtualDJ::usarBiblioteca(e.indice);
    // The screen's re-read finds the same, unchanged source.
    nucleo.preferencias.fijar(claves::vdjCarpeta, e.dir->path());
    e.m = std::make_unique<MiVirtualDJ>();
    const ModelosFila modelos{nullptr, &dl, &nucleo.seleccion, nullptr, &red, &nucleo.estado};
    e.v = std::make_unique<VistaMiVirtualDJ>(*e.m, nullptr, modelos);
    e.v->resize(1000, 700);
    // The screen's own re-read on showing is let finish before measuring.
    e.v->show();
    QEventLoop lazo;
    QObject::connect(e.m.get(), &MiVirtualDJ::refrescoTerminado, &lazo, &QEventLoop::quit);
    if (e.m->refrescando())
        lazo.exec();
    QApplication::processEvents();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    e.v.reset();
    e.m.reset();
    MiVirtualDJ::usarBiblioteca(nullptr);
    Reloj::instalar(nullptr);
    return 0;
}
