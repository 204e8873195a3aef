// An update's check and unpacking against sha256sum + unzip: the same signed 200 MB archive, in the
// same run. The program's side is what the updater runs on its worker (the signature over the
// archive's SHA-256, then the unpacking in pieces), timed with the window thread's longest stall
// meanwhile. Reports each one's time and peak memory, then the ratio of their times.
//
//   cmake -S . -B build-bench -G Ninja -DVRLN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-bench bench_actualizacion && build-bench/bench/bench_actualizacion

#include "base/enfondo.h"
#include "install/firma.h"
#include "install/zipextraer.h"
#include "medidas.h"
#include "memoria.h"
#include "support/paquete_plugin.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFutureWatcher>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <memory>
#include <vector>

// Builds one signed zip, then lets two benchmarks check and unpack that same file, one through the
// program's own functions on a background thread and one through a shell child process. main fills
// an Entorno with the archive's path, signature and keys, and the benchmarks reach it through the
// global pointer, so the pointer must be set before they run. Each run empties the output folder
// first and leaves its time and peak in the same Entorno. main takes the medians from there once
// both have finished.
extern char** environ;

namespace {

const qsizetype kTamano = segunHumo<qsizetype>(200LL * 1000 * 1000, 2LL * 1000 * 1000);

// Shared by main and both benchmarks; it lives on main's stack, so the pointer below is good only
// while main runs. Times are in seconds, one entry per run, while the peaks and the stall keep the
// worst run.
struct Entorno
{
    std::unique_ptr<QTemporaryDir> carpeta;
    QString archivo;
    QByteArray firma;
    QList<QByteArray> claves;
    std::vector<double> segundosPropio;
    std::vector<double> segundosBase;
    // Growth over the resident size just before each run, whereas picoBase is the full resident
    // peak of a child process, so the two are not the same kind of figure.
    qint64 picoPropio = 0;
    qint64 picoBase = 0;
    double pausa = 0;
};
Entorno* entorno = nullptr;

// Both sides unpack here. Each run deletes and recreates the folder, so neither finds files left
// by the other.
QString destino()
{
    return entorno->carpeta->filePath(QStringLiteral("nueva"));
}

// Half noise, half zeros in every 64 KB: deflate has real work both ways.
QByteArray programaDePrueba()
{
    // Starting from zeros lets the loop skip the quiet half of each block and leave it as it is.
    QByteArray b(kTamano, '\0');
    quint32 x = 2463534242u;
    for (qsizetype i = 0; i < b.size(); ++i) {
        // The low 16 bits give the position inside a 64 KB block: byte 32,767 is still noise,
        // 32,768 is skipped, and at 65,536 the position is 0 again and noise resumes.
        if ((i & 0xFFFF) >= 0x8000)
            continue;
        // A xorshift step: the fixed seed yields the same bytes on every run, and the state must
        // not be zero or it would stay zero for good.
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b[i] = char(x);
    }
    return b;
}

// The worker does the checking and unpacking while this thread keeps its event loop turning, which
// is what gives the stall meter something to measure.
void BM_comprobarYAbrir(benchmark::State& estado)
{
    for (auto _ : estado) {
        // Clearing the folder falls outside the stopwatch below but inside the framework's own
        // timing, so the medians main prints come from the stopwatch.
        QDir(destino()).removeRecursively();
        QDir().mkpath(destino());
        reiniciarPico();
        const qint64 antes = memoriaDeStatus("VmRSS:");
        PausaMaxima pausa;
        QElapsedTimer reloj;
        reloj.start();
        pausa.empezar();
        QFutureWatcher<bool> vigia;
        bool hecho = false;
        // Connected before setFuture so that a job that ends at once cannot finish unnoticed. The
        // signal arrives through this thread's event loop, so a plain bool is enough.
        QObject::connect(&vigia, &QFutureWatcher<bool>::finished, [&hecho] { hecho = true; });
        vigia.setFuture(QtConcurrent::run(&enFondo(), [] {
            QFile f(entorno->archivo);
            // The || chain stops at the first failure, so an archive whose signature does not
            // check out is never unpacked.
            if (!f.open(QIODevice::ReadOnly) || !firma::comprobar(f, entorno->firma, entorno->claves).buena)
                return false;
            return zip::extraer(f, destino()).has_value();
        }));
        // Sleeps until an event comes instead of spinning; the watcher's finished notice is itself
        // an event and wakes the loop.
        while (!hecho)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        entorno->pausa = std::max(entorno->pausa, pausa.terminar());
        entorno->segundosPropio.push_back(reloj.nsecsElapsed() / 1e9);
        entorno->picoPropio = std::max(entorno->picoPropio, memoriaDeStatus("VmHWM:") - antes);
        // The job has ended by now, so result() does not block. The size comparison also catches
        // an unpacking that reported success but left a file of another length.
        if (!vigia.result() || QFileInfo(destino() + QStringLiteral("/vireluna")).size() != kTamano) {
            estado.SkipWithError("the archive did not check out or unpack");
            break;
        }
    }
    // Counts unpacked bytes, not the smaller archive, so throughput refers to the program's size.
    estado.SetBytesProcessed(estado.iterations() * kTamano);
    estado.counters["pico_MB"] = static_cast<double>(entorno->picoPropio) / 1e6;
    estado.counters["pausa_ms"] = entorno->pausa;
}

void BM_sha256sumUnzip(benchmark::State& estado)
{
    // With && the shell unpacks only after the hash succeeds, and a failed hash becomes the
    // shell's exit status. -o overwrites without asking, since a prompt would stall the run.
    const QByteArray orden = QStringLiteral("sha256sum '%1' >/dev/null && unzip -q -o '%1' -d '%2'")
                                 .arg(entorno->archivo, destino())
                                 .toUtf8();
    for (auto _ : estado) {
        QDir(destino()).removeRecursively();
        QDir().mkpath(destino());
        // These are bare pointers into orden, which therefore has to outlive the spawn; the null
        // entry marks the end of the list.
        std::vector<char*> argumentos{const_cast<char*>("/bin/sh"), const_cast<char*>("-c"),
                                      const_cast<char*>(orden.constData()), nullptr};
        QElapsedTimer reloj;
        reloj.start();
        pid_t pid = 0;
        if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argumentos.data(), environ) != 0) {
            estado.SkipWithError("sh could not be started");
            break;
        }
        int salida = 0;
        // wait4 fills this in for the child it reaps. Linux gives ru_maxrss in kilobytes, hence
        // the factor below: 10,000 becomes 10,240,000 bytes.
        rusage uso{};
        wait4(pid, &salida, 0, &uso);
        entorno->segundosBase.push_back(reloj.nsecsElapsed() / 1e9);
        // The largest of the shell and the tools it waited for, as the kernel counts them.
        entorno->picoBase = std::max<qint64>(entorno->picoBase, static_cast<qint64>(uso.ru_maxrss) * 1024);
        if (!WIFEXITED(salida) || WEXITSTATUS(salida) != 0) {
            estado.SkipWithError("sha256sum or unzip failed");
            break;
        }
    }
    estado.SetBytesProcessed(estado.iterations() * kTamano);
    estado.counters["pico_MB"] = static_cast<double>(entorno->picoBase) / 1e6;
}

} // namespace

// Wall time is used because the work happens on another thread or in child processes, whose
// processor time the calling thread's clock would miss.
BENCHMARK(BM_comprobarYAbrir)->Iterations(vueltas(3))->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_sha256sumUnzip)->Iterations(vueltas(3))->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[])
{
    auto carpeta = casaAparte();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("sha256sum")).isEmpty()) {
        std::fputs("unzip and sha256sum are needed for the baseline\n", stderr);
        return 1;
    }

    Entorno e;
    entorno = &e;
    e.carpeta = std::move(carpeta);
    e.archivo = e.carpeta->filePath(QStringLiteral("nueva.zip"));
    {
        // Made once, before anything is measured.
        const prueba::Firmante firmante;
        // The mode is octal for a regular file with rwxr-xr-x permissions.
        const QByteArray zip = prueba::hacerZip({{QStringLiteral("Info.json"), "{\"CFBundleShortVersionString\":\"9\"}"},
                                                 {QStringLiteral("vireluna"), programaDePrueba(), 0100755}});
        // The inner block closes this file when it ends, which flushes buffered bytes before a
        // benchmark opens the archive, and it also frees the in-memory zip before memory is
        // measured.
        QFile f(e.archivo);
        if (!f.open(QIODevice::WriteOnly) || f.write(zip) != zip.size()) {
            std::fputs("could not write the archive\n", stderr);
            return 1;
        }
        e.firma = firmante.firmar(zip);
        e.claves = {QByteArray::fromBase64(firmante.publica().toLatin1())};
        std::printf("archive: %.1f MB holding %.1f MB\n", zip.size() / 1e6, kTamano / 1e6);
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // A filtered run may leave one side without times; the comparison is printed only when both
    // medians are above zero, which also protects the division.
    const double propio = mediana(e.segundosPropio);
    const double base = mediana(e.segundosBase);
    if (propio > 0 && base > 0) {
        std::printf("\nCheck and unpack of a 200 MB program, median of %zu runs each:\n", e.segundosPropio.size());
        std::printf("  signature + unpacking in pieces %8.1f ms  peak growth %6.1f MB  longest stall of the"
                    " event loop %.1f ms\n",
                    propio * 1e3, e.picoPropio / 1e6, e.pausa);
        std::printf("  sha256sum + unzip               %8.1f ms  peak of the tools %6.1f MB\n", base * 1e3,
                    e.picoBase / 1e6);
        std::printf("  time ratio program / (sha256sum + unzip) = %.2f\n", propio / base);
    }
    return 0;
}
