// The staff comments screen in its "every comment" view over 500 comments, each carrying a 50 kB
// report (25 MB of reply, under the transport's cap): from the flip of the view to the list built,
// and its first paint, against a bare QListView of the same messages built and painted in the same
// run; with the longest main-thread stall of each.
//
//   cmake -S . -B build-bench -G Ninja -DVRLN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-bench bench_comentariosadmin && build-bench/bench/bench_comentariosadmin
#include "admin/cargaadm.h"
#include "admin/vistas/listacomentarios.h"
#include "admin/vistas/vistaadmcomentarios.h"
#include "medidas.h"

#include "admin/banco_admin.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QStringListModel>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Two benchmarks push one sample per round into the vectors of a shared fixture, and main prints
// the medians after they have run. Before that, main starts the local service, insists on a staff
// session and hands the service the generated comments. The bare list takes the same messages
// straight from memory, so its figures hold no request or parsing. This count also ends the timed
// wait in BM_comentarios: the build is over when the list reports exactly this many.
const int kComentarios = segunHumo(500, 10);
constexpr int kInforme = 50 * 1024;

struct Tiempos
{
    // One sample per round in each, in milliseconds; pausa spans the build and the paint together.
    std::vector<double> construir, pintar, pausa;
};

struct Entorno
{
    // Declared before banco, which is built from it, so that banco is destroyed first.
    ServicioFalso servicio;
    std::unique_ptr<BancoAdmin> banco;
    QList<QJsonObject> comentarios;
    QStringList mensajes;
    Tiempos vista, desnuda;
};
// Benchmark functions receive only their State, so the fixture reaches them through this pointer;
// it is null until main sets it.
Entorno* entorno = nullptr;

QList<QJsonObject> generar()
{
    QString informe;
    informe.reserve(kInforme);
    // Each line has 69 characters, the number padded to six digits, so 743 lines reach 51267 and
    // the cut to 51200 leaves two characters of the last one.
    for (int i = 0; informe.size() < kInforme; ++i)
        informe += QStringLiteral("%1 hilo principal: espera en QEventLoop::exec, pila de 12 marcos\n").arg(i, 6, 10, QLatin1Char('0'));
    informe.truncate(kInforme);
    QList<QJsonObject> cs;
    for (int i = 0; i < kComentarios; ++i) {
        cs << QJsonObject{{QStringLiteral("id"), i + 1},
                          {QStringLiteral("id_dj"), i % 5 ? 1000 + i : 0},
                          {QStringLiteral("nombre"), QStringLiteral("DJ Número %1").arg(i)},
                          {QStringLiteral("tipo"), QStringLiteral("informe")},
                          {QStringLiteral("fecha"), QStringLiteral("2025-03-01 14:22:05")},
                          {QStringLiteral("version"), QStringLiteral("1.4.2")},
                          {QStringLiteral("sistema"), QStringLiteral("Linux")},
                          {QStringLiteral("mensaje"), QStringLiteral("El programa se cerró al bajar el video %1.").arg(i)},
                          {QStringLiteral("informe"), informe},
                          {QStringLiteral("atendido"), true}};
    }
    return cs;
}

double ms(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

void BM_comentarios(benchmark::State& estado)
{
    BancoAdmin& b = *entorno->banco;
    for (auto _ : estado) {
        QWidget ventana;
        ventana.resize(1000, 800);
        auto* columna = new QVBoxLayout(&ventana);
        auto* v = new VistaAdmComentarios(b.adm, b.nucleo.nav, b.nucleo.avisos, &ventana);
        columna->addWidget(v);
        ventana.show();
        // The unattended view has nothing: every comment is attended.
        if (!QTest::qWaitFor([v] { return !v->carga().cargando(); }, 60000))
            estado.SkipWithError("the first load did not end");
        // Started only after the first load has ended, so neither that load nor showing the window
        // counts as a stall.
        PausaMaxima pausa;
        pausa.empezar();
        QElapsedTimer reloj;
        reloj.start();
        v->alternarTodos();
        // The wait keeps the event loop running, which lets the reply arrive, and returns once the
        // count matches; the two minutes are only a ceiling.
        if (!QTest::qWaitFor([v] { return v->lista()->cuantos() == kComentarios; }, 120000))
            estado.SkipWithError("the list never came");
        entorno->vista.construir.push_back(ms(reloj));
        reloj.restart();
        // Paints at once instead of queueing an update, so the paint falls inside the timed
        // stretch; processEvents then runs what is still pending.
        ventana.repaint();
        QApplication::processEvents();
        entorno->vista.pintar.push_back(ms(reloj));
        entorno->vista.pausa.push_back(pausa.terminar());
    }
}

void BM_listaDesnuda(benchmark::State& estado)
{
    for (auto _ : estado) {
        // Here the stall watch also covers creating the window, unlike in BM_comentarios.
        PausaMaxima pausa;
        pausa.empezar();
        QWidget ventana;
        ventana.resize(1000, 800);
        auto* columna = new QVBoxLayout(&ventana);
        QElapsedTimer reloj;
        reloj.start();
        auto* vista = new QListView(&ventana);
        vista->setWordWrap(true);
        vista->setModel(new QStringListModel(entorno->mensajes, vista));
        columna->addWidget(vista);
        QApplication::processEvents();
        entorno->desnuda.construir.push_back(ms(reloj));
        reloj.restart();
        // The window is first shown in this stretch, so the bare paint figure includes showing it,
        // while the comments screen is already visible when its clock starts.
        ventana.show();
        ventana.repaint();
        QApplication::processEvents();
        entorno->desnuda.pintar.push_back(ms(reloj));
        entorno->desnuda.pausa.push_back(pausa.terminar());
    }
}

void informar(const char* que, const std::vector<double>& vista, const std::vector<double>& base)
{
    const double t = mediana(vista);
    const double b = mediana(base);
    std::printf("  %-34s %9.3f ms   bare %9.3f ms", que, t, b);
    // A zero baseline prints no ratio; 60 ms against 4 ms would print 15.0.
    if (b > 0)
        std::printf("   (ratio %.1f)", t / b);
    std::printf("\n");
}

} // namespace

// With a fixed iteration count the library makes no trial runs to choose one, which would add
// samples to the vectors.
BENCHMARK(BM_listaDesnuda)->Iterations(vueltas(5))->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_comentarios)->Iterations(vueltas(5))->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[])
{
    auto carpeta = casaAparteSinPantalla();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Declared after app, so what it holds is destroyed while the QApplication still exists.
    Entorno e;
    entorno = &e;
    if (!prueba::arrancarServicio(e.servicio)) {
        std::fprintf(stderr, "the local service did not start\n");
        return 1;
    }
    e.banco = std::make_unique<BancoAdmin>(e.servicio);
    if (!e.banco->leida || !e.banco->comprobar() || !e.banco->adm.esAdmin()) {
        std::fprintf(stderr, "no staff session\n");
        return 1;
    }
    e.comentarios = generar();
    for (const QJsonObject& c : std::as_const(e.comentarios))
        e.mensajes << c.value(QStringLiteral("mensaje")).toString();
    e.banco->falso.ponerComentarios(e.comentarios);
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\n%d comments with a %d kB report each, median times (comments screen, every comment, vs a bare "
                "QListView of the messages):\n",
                kComentarios, kInforme / 1024);
    std::printf("  (the screen's build time includes asking the local service and reading its 25 MB reply)\n");
    informar("build", e.vista.construir, e.desnuda.construir);
    informar("first paint", e.vista.pintar, e.desnuda.pintar);
    informar("longest main-thread stall", e.vista.pausa, e.desnuda.pausa);
    // Pending work is finished before banco goes, with the service and the application still
    // alive.
    e.banco->terminarPendientes();
    e.banco.reset();
    return 0;
}
