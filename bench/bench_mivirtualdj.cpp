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
#include "tracks/instalar.h"
#include "tracks/listatemas.h"
#include "ui/apariencia.h"
#include "ui/instalar.h"
#include "vdj/library/vistas/vistamivirtualdj.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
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

protected:
    void programar(std::chrono::milliseconds, std::shared_ptr<Espera> cita) override { cumplir(cita, false); }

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

// Sets the text and returns once its list is in (the answer may come before the loop turns).
void buscarYEsperar(const QString& texto)
{
    if (texto == entorno->v->q())
        return;
    QEventLoop lazo;
    bool hecha = false;
    const auto conexion = QObject::connect(entorno->v.get(), &VistaMiVirtualDJ::buscada, &lazo, [&] {
        hecha = true;
        lazo.quit();
    });
    entorno->v->setQ(texto);
    if (!hecha)
        lazo.exec();
    QObject::disconnect(conexion);
}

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

        reloj.restart();
        buscarYEsperar(palabra);
        e.v->repaint();
        vista.push_back(double(reloj.nsecsElapsed()) / 1e6);
        // Back to the whole library between words, outside the measure.
        buscarYEsperar(QString());
    }
    estado.counters["consulta_ms"] = mediana(consulta);
    estado.counters["vista_ms"] = mediana(vista);
    estado.counters["ratio"] = mediana(vista) / mediana(consulta);
    estado.counters["pistas"] = double(e.indice->conteos().visibles);
}

} // namespace

BENCHMARK(BM_textoALista)->Iterations(vueltas(60))->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[])
{
    auto carpeta = casaAparteSinPantalla();
    QApplication app(argc, argv);
    aplicarAparienciaOscura(app);
    benchmark::Initialize(&argc, argv);

    NucleoPrueba nucleo;
    // What the rows are drawn with, as the program installs it.
    partes::interfaz::instalar(nucleo.programa);
    partes::pistas::instalar(nucleo.programa);
    RelojSinEspera reloj;
    Reloj::instalar(&reloj);
    Descargas dl(nucleo.avisos);
    Red red(false);
    Entorno e;
    entorno = &e;
    e.dir = std::make_unique<QTemporaryDir>();
    const QString xml = e.dir->filePath(QStringLiteral("VirtualDJ/database.xml"));
    QDir().mkpath(e.dir->filePath(QStringLiteral("VirtualDJ")));
    e.palabras = generarBaseVDJ(xml, e.dir->path(), segunHumo(100000, 1000));
    // The songs' files on this disk exist, empty, as the screen's re-read checks them.
    {
        QFile f(xml);
        f.open(QIODevice::ReadOnly);
        const QString texto = QString::fromUtf8(f.readAll());
        static const QRegularExpression ruta(QStringLiteral("FilePath=\"([^\"]+)\""));
        QSet<QString> carpetas;
        for (auto it = ruta.globalMatch(texto); it.hasNext();) {
            QString r = it.next().captured(1);
            r.replace(QStringLiteral("&apos;"), QStringLiteral("'")).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
            r.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
            r.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            if (!r.startsWith(e.dir->path()))
                continue;
            const QString carpeta = QFileInfo(r).path();
            if (!carpetas.contains(carpeta)) {
                QDir().mkpath(carpeta);
                carpetas.insert(carpeta);
            }
            QFile(r).open(QIODevice::WriteOnly);
        }
    }
    e.indice = BibliotecaVDJ::abrir(e.dir->filePath(QStringLiteral("mi-virtualdj.sqlite")));
    e.indice->leer(FuenteVDJ{xml, e.dir->path()});
    MiVirtualDJ::usarBiblioteca(e.indice);
    // The screen's re-read finds the same, unchanged source.
    nucleo.preferencias.fijar(claves::vdjCarpeta, e.dir->path());
    e.m = std::make_unique<MiVirtualDJ>();
    const ModelosFila modelos{nullptr, &dl, &nucleo.seleccion, nullptr, &red, &nucleo.estado, &VecinosFila::shared()};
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
