// VirtualDJ's deck queue taking a list of 5000 tracks at once ("Todo a la cola") until its file is
// saved, against a plain QSaveFile write of the same bytes on the main thread, in the same run; and
// the longest the main thread went without running its event loop meanwhile (a 1 ms timer's
// largest gap), for both.
//
//   cmake -S . -B build-bench -G Ninja -DVRLN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-bench bench_colavdj && build-bench/bench/bench_colavdj
#include "catalogue/descargas.h"
#include "medidas.h"
#include "platform/procesos.h"
#include "support/nucleo_prueba.h"
#include "vdj/bridge/colavdj.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vivovdj.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

const int kTemas = segunHumo(5000, 50);

struct Entorno
{
    std::unique_ptr<NucleoPrueba> nucleo;
    std::unique_ptr<Descargas> dl;
    std::unique_ptr<plataforma::Procesos> procesos;
    std::unique_ptr<VivoVDJ> vivo;
    std::unique_ptr<PuenteVDJ> puente;
    QList<Tema> temas;
    QByteArray bytes;
    std::vector<double> cola;
    std::vector<double> colaPausa;
    std::vector<double> llamada;
    std::vector<double> plano;
    std::vector<double> planoPausa;
};
Entorno* entorno = nullptr;

// Measures the longest gap between ticks of a 1 ms timer on the main thread while it lives.
class Vigia
{
public:
    Vigia()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { marcar(); });
        m_reloj.start();
        m_timer.start();
    }
    // The longest gap so far, the time since the last tick included.
    double pausaMs()
    {
        marcar();
        return m_mayor / 1e6;
    }

private:
    void marcar()
    {
        const qint64 ahora = m_reloj.nsecsElapsed();
        m_mayor = std::max(m_mayor, ahora - m_ultimo);
        m_ultimo = ahora;
    }
    QTimer m_timer;
    QElapsedTimer m_reloj;
    qint64 m_ultimo = 0;
    qint64 m_mayor = 0;
};

void esperar(QCoro::Task<>&& tarea)
{
    bool hecho = false;
    auto seguir = tarea.then([&hecho] { hecho = true; });
    while (!hecho)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void BM_colaTodoALaCola(benchmark::State& estado)
{
    Entorno& e = *entorno;
    for (auto _ : estado) {
        estado.PauseTiming();
        QFile::remove(ColaVDJ::archivo());
        ColaVDJ cola(*e.puente, *e.dl, e.nucleo->avisos, e.nucleo->preferencias);
        esperar(cola.esperarCarga());
        estado.ResumeTiming();

        Vigia vigia;
        QElapsedTimer reloj;
        reloj.start();
        cola.anadirTodos(e.temas, QStringLiteral("Banco"));
        e.llamada.push_back(reloj.nsecsElapsed() / 1e6);
        esperar(cola.esperarGuardado());
        e.cola.push_back(reloj.nsecsElapsed() / 1e6);
        e.colaPausa.push_back(vigia.pausaMs());
        if (cola.temas().size() != kTemas)
            estado.SkipWithError("the queue did not take every track");
    }
}

void BM_planoQSaveFile(benchmark::State& estado)
{
    Entorno& e = *entorno;
    const QString ruta = ColaVDJ::archivo() + QStringLiteral(".plano");
    QDir().mkpath(QFileInfo(ruta).path());
    for (auto _ : estado) {
        Vigia vigia;
        QElapsedTimer reloj;
        reloj.start();
        QSaveFile f(ruta);
        if (!f.open(QIODevice::WriteOnly) || f.write(e.bytes) != e.bytes.size() || !f.commit())
            estado.SkipWithError("the plain write failed");
        e.plano.push_back(reloj.nsecsElapsed() / 1e6);
        e.planoPausa.push_back(vigia.pausaMs());
    }
}

} // namespace

BENCHMARK(BM_planoQSaveFile)->Iterations(vueltas(30))->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_colaTodoALaCola)->Iterations(vueltas(30))->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[])
{
    auto carpeta = casaAparte();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    Entorno e;
    entorno = &e;
    e.nucleo = std::make_unique<NucleoPrueba>();
    e.dl = std::make_unique<Descargas>(e.nucleo->avisos);
    e.procesos = std::make_unique<plataforma::Procesos>();
    e.vivo = std::make_unique<VivoVDJ>();
    // Never started: the bridge does not poll, and nothing is fetched ahead for library files.
    e.puente = std::make_unique<PuenteVDJ>(*e.vivo, *e.procesos, e.nucleo->avisos);
    QJsonArray lista;
    for (int i = 0; i < kTemas; ++i) {
        Tema t;
        t.id = QStringLiteral("/Musica/Artista %1/Tema número %2.mp3").arg(i % 97).arg(i);
        t.origen = Origen::vdj;
        t.titulo = QStringLiteral("Tema número ") + QString::number(i);
        t.artista = QStringLiteral("Artista ") + QString::number(i % 97);
        t.genero = QStringLiteral("Reggaeton");
        t.bpm = 90 + i % 40;
        t.ext = QStringLiteral("mp3");
        t.duracion = 180 + i % 120;
        t.tono = QStringLiteral("8A");
        e.temas << t;
        lista.append(t.toJson());
    }
    e.bytes = QJsonDocument(lista).toJson(QJsonDocument::Compact);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double plano = mediana(e.plano);
    const double cola = mediana(e.cola);
    std::printf("\n%d tracks, %.1f KiB of queue file, median times:\n", kTemas, e.bytes.size() / 1024.0);
    std::printf("  plain QSaveFile write on the main thread     %8.2f ms (main thread held %.2f ms)\n", plano,
                mediana(e.planoPausa));
    std::printf("  anadirTodos until the file is saved          %8.2f ms (main thread held %.2f ms at most)\n", cola,
                mediana(e.colaPausa));
    std::printf("  of which anadirTodos itself, on the main thread %5.2f ms\n", mediana(e.llamada));
    if (plano > 0)
        std::printf("  ratio queue+save / plain write = %.2f\n", cola / plano);
    return 0;
}
