// Time to the first drawn frame: the program against a bare Qt window of the same size, each started
// as a process in turn, on a warm start (its home already used) and on a first start (an empty home),
// signed out (the sign-in screen) and signed in with test credentials against a fake service on
// 127.0.0.1 (the main window). Beside the warm start, the same bare window holding a minimal sign-in
// form: what a window with any text costs over the bare one on this machine.
// Also the longest pause of the program's event loop over its first three seconds. Run it in the
// headless test environment (scripts/headless), which gives the session bus and the secret store.
#include "medidas.h"
#include "support/servicio_falso.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <map>
#include <optional>

namespace {

struct Arranque
{
    double cuadroMs = 0;
    std::optional<double> pausaMs;
};

// The service's address for a signed-in start; empty for a signed-out one.
QString servicioDePrueba;

// Starts `programa` with `hogar` as its home and waits for its first frame (and its pause line when
// it writes one); nothing when it did not get that far. With `dentro` the program starts signed in.
std::optional<Arranque> arrancar(const QString& programa, const QStringList& argumentos, const QString& hogar,
                                 bool conPausa, bool dentro)
{
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("HOME"), hogar);
    entorno.insert(QStringLiteral("XDG_CONFIG_HOME"), hogar + QStringLiteral("/.config"));
    entorno.insert(QStringLiteral("XDG_CACHE_HOME"), hogar + QStringLiteral("/.cache"));
    entorno.insert(QStringLiteral("XDG_DATA_HOME"), hogar + QStringLiteral("/.local/share"));
    entorno.insert(QStringLiteral("VRLN_PRIMER_CUADRO"), QStringLiteral("1"));
    if (entorno.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    entorno.remove(QStringLiteral("VRLN_TOKEN_PRUEBA"));
    entorno.remove(QStringLiteral("VRLN_API"));
    if (dentro) {
        entorno.insert(QStringLiteral("VRLN_TOKEN_PRUEBA"), QStringLiteral("prueba"));
        entorno.insert(QStringLiteral("VRLN_API"), servicioDePrueba);
    }
    QProcess p;
    p.setProcessEnvironment(entorno);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer reloj;
    reloj.start();
    p.start(programa, argumentos);
    Arranque a;
    QByteArray salida;
    bool cuadro = false;
    while (p.waitForReadyRead(20000)) {
        salida += p.readAllStandardOutput();
        if (!cuadro && salida.contains("cuadro\n")) {
            a.cuadroMs = static_cast<double>(reloj.nsecsElapsed()) / 1e6;
            cuadro = true;
            if (!conPausa)
                break;
        }
        const qsizetype i = salida.indexOf("pausa ");
        if (i >= 0 && salida.indexOf('\n', i) > i) {
            a.pausaMs = salida.mid(i + 6, salida.indexOf('\n', i) - i - 6).toDouble();
            break;
        }
    }
    if (p.state() != QProcess::NotRunning) {
        p.terminate();
        if (!p.waitForFinished(5000))
            p.kill();
        p.waitForFinished();
    }
    if (!cuadro)
        return std::nullopt;
    return a;
}

std::map<QString, std::vector<double>> tiempos;
std::vector<double> pausas;

void medir(benchmark::State& estado, const QString& programa, const QStringList& argumentos, bool primera, bool dentro,
           const char* clave)
{
    // A warm start reuses one home, used once before measuring.
    QTemporaryDir tibia;
    if (!primera)
        arrancar(programa, argumentos, tibia.path(), false, dentro);
    for (auto _ : estado) {
        QTemporaryDir nueva;
        const auto a = arrancar(programa, argumentos, primera ? nueva.path() : tibia.path(),
                                programa == QStringLiteral(VRLN_BINARIO) && !humo(), dentro);
        if (!a) {
            estado.SkipWithError("the program drew no first frame");
            return;
        }
        estado.SetIterationTime(a->cuadroMs / 1000.0);
        tiempos[QString::fromLatin1(clave)].push_back(a->cuadroMs);
        if (a->pausaMs)
            pausas.push_back(*a->pausaMs);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QString programa = QStringLiteral(VRLN_BINARIO);
    const QString desnuda = QStringLiteral(VRLN_DESNUDA);

    // The service the signed-in program talks to, answering on a thread of its own while this one
    // waits on the program's output. Nothing it answers is needed for the first frame.
    QThread hiloServicio;
    hiloServicio.start();
    QObject enHilo;
    enHilo.moveToThread(&hiloServicio);
    ServicioFalso* servicio = nullptr;
    QMetaObject::invokeMethod(&enHilo, [&servicio] {
        servicio = new ServicioFalso();
        if (servicio->escuchar())
            servicioDePrueba = servicio->url().toString();
    }, Qt::BlockingQueuedConnection);
    if (servicioDePrueba.isEmpty()) {
        std::fprintf(stderr, "the fake service did not start\n");
        QMetaObject::invokeMethod(&enHilo, [servicio] { delete servicio; }, Qt::BlockingQueuedConnection);
        hiloServicio.quit();
        hiloServicio.wait();
        return 1;
    }

    struct Caso
    {
        const char* programa;
        const char* desnuda;
        bool primera;
        bool dentro;
    };
    // Alternated, so that the machine's load weighs on both alike.
    constexpr Caso kCasos[] = {{"programa/tibia", "desnuda/tibia", false, false},
                               {"programa/primera", "desnuda/primera", true, false},
                               {"programa/dentro", "desnuda/dentro", false, true}};
    for (const Caso& c : kCasos) {
        benchmark::RegisterBenchmark(c.desnuda, [=](benchmark::State& s) { medir(s, desnuda, {}, c.primera, false, c.desnuda); })
            ->UseManualTime()->Iterations(vueltas(7))->Unit(benchmark::kMillisecond);
        if (!c.primera && !c.dentro)
            benchmark::RegisterBenchmark("formulario/tibia", [=](benchmark::State& s) {
                medir(s, desnuda, {QStringLiteral("--formulario")}, false, false, "formulario/tibia");
            })->UseManualTime()->Iterations(vueltas(7))->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(c.programa, [=](benchmark::State& s) { medir(s, programa, {}, c.primera, c.dentro, c.programa); })
            ->UseManualTime()->Iterations(vueltas(7))->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    QMetaObject::invokeMethod(&enHilo, [servicio] { delete servicio; }, Qt::BlockingQueuedConnection);
    hiloServicio.quit();
    hiloServicio.wait();
    for (const char* arranque : {"tibia", "primera", "dentro"}) {
        // A filtered run measures only some of the starts.
        if (tiempos[QStringLiteral("programa/") + QLatin1String(arranque)].empty())
            continue;
        const double p = mediana(tiempos[QStringLiteral("programa/") + QLatin1String(arranque)]);
        const double d = mediana(tiempos[QStringLiteral("desnuda/") + QLatin1String(arranque)]);
        // "dentro" is a warm start signed in: the main window instead of the sign-in screen.
        std::printf("%s start: program %.0f ms, bare window %.0f ms, ratio %.2f\n", arranque, p, d, d > 0 ? p / d : 0.0);
    }
    if (!tiempos[QStringLiteral("formulario/tibia")].empty() && !tiempos[QStringLiteral("desnuda/tibia")].empty()) {
        const double f = mediana(tiempos[QStringLiteral("formulario/tibia")]);
        const double d = mediana(tiempos[QStringLiteral("desnuda/tibia")]);
        std::printf("tibia start: minimal sign-in form %.0f ms, bare window %.0f ms, ratio %.2f\n", f, d, d > 0 ? f / d : 0.0);
    }
    std::printf("longest event-loop pause over the first 3 s: %.0f ms\n",
                pausas.empty() ? 0.0 : *std::max_element(pausas.begin(), pausas.end()));
    return 0;
}
