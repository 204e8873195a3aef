// bajarURL against curl: the same 200 MB file from the same local server, in the same run.
// Reports each one's time, throughput and peak memory, then the ratio of their times.
//
//   cmake -S . -B build-bench -G Ninja -DVRLN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-bench bench_bajarurl && build-bench/bench/bench_bajarurl

#include "catalogue/descargas.h"
#include "medidas.h"
#include "memoria.h"
#include "support/nucleo_prueba.h"
#include "support/servidor_bajadas.h"
#include "support/nucleo_prueba.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

// Downloads one generated file over the loopback interface, first with Descargas inside this
// process and then with curl as a child process. main writes the source file, starts the server on
// its own thread, and only then builds the download model, because the address both clients use
// comes from the running server. Both benchmarks write to the same destination, delete it before
// each run and record seconds and peak memory in the shared Entorno. At the end the model goes
// first and the server thread after it.
extern char** environ;

namespace {

const qint64 kTamano = segunHumo<qint64>(200LL * 1000 * 1000, 2LL * 1000 * 1000);

// Members are destroyed in reverse order, so dl goes before the nucleo whose avisos it was given,
// and the temporary folder goes last. The thread must have stopped by then, because destroying a
// running QThread aborts the program.
struct Entorno
{
    std::unique_ptr<QTemporaryDir> carpeta;
    QThread hilo;
    // Not owned through this pointer: the server is deleted by the thread's finished signal.
    ServidorBajadas* servidor = nullptr;
    std::unique_ptr<NucleoPrueba> nucleo;
    std::unique_ptr<Descargas> dl;
    QUrl url;
    QString curl;
    std::vector<double> segundosBajarURL;
    std::vector<double> segundosCurl;
    // Growth during a transfer; picoProceso is the whole process's peak and picoCurl the child's,
    // all in bytes.
    qint64 picoBajarURL = 0;
    qint64 picoProceso = 0;
    qint64 picoCurl = 0;
};
Entorno* entorno = nullptr;

QString destino()
{
    return entorno->carpeta->filePath(QStringLiteral("destino.mp4"));
}

// Runs the download on this thread's event loop, and counts a run as good only if the call reports
// success and the file has the full length.
void BM_bajarURL(benchmark::State& estado)
{
    qint64 crecimiento = 0;
    for (auto _ : estado) {
        QFile::remove(destino());
        // The old peak is cleared and the resident size read before the transfer, so memory
        // already in use does not count as growth: 60 MB before and a peak of 68 MB gives 8 MB.
        reiniciarPico();
        const qint64 antes = memoriaDeStatus("VmRSS:");
        QElapsedTimer reloj;
        reloj.start();
        // The callback writes to these two locals by reference, so this scope must not end before
        // it has run. It sets ok first, because hecho is what releases the loop.
        bool hecho = false;
        bool ok = false;
        auto tarea = entorno->dl->bajarURL(entorno->url, destino(), QStringLiteral("pool:bench"))
                         .then([&](bool r) {
                             ok = r;
                             hecho = true;
                         });
        while (!hecho)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        entorno->segundosBajarURL.push_back(reloj.nsecsElapsed() / 1e9);
        const qint64 pico = memoriaDeStatus("VmHWM:");
        crecimiento = std::max(crecimiento, pico - antes);
        entorno->picoProceso = std::max(entorno->picoProceso, pico);
        if (!ok || QFileInfo(destino()).size() != kTamano) {
            estado.SkipWithError("bajarURL did not bring the whole file");
            break;
        }
    }
    entorno->picoBajarURL = crecimiento;
    estado.SetBytesProcessed(estado.iterations() * kTamano);
    estado.counters["pico_MB"] = static_cast<double>(crecimiento) / 1e6;
    estado.counters["proceso_MB"] = static_cast<double>(entorno->picoProceso) / 1e6;
}

void BM_curl(benchmark::State& estado)
{
    // This and the other byte arrays are named locals because the argument list holds only
    // pointers into them.
    const QByteArray programa = QFile::encodeName(entorno->curl);
    const QByteArray url = entorno->url.toEncoded();
    qint64 pico = 0;
    for (auto _ : estado) {
        QFile::remove(destino());
        const QByteArray salida = QFile::encodeName(destino());
        // -f turns an HTTP error into a failing exit status, where curl would otherwise save the
        // error page and report success.
        std::vector<char*> argumentos{const_cast<char*>(programa.constData()), const_cast<char*>("-s"),
                                      const_cast<char*>("-f"), const_cast<char*>("-o"),
                                      const_cast<char*>(salida.constData()), const_cast<char*>(url.constData()),
                                      nullptr};
        QElapsedTimer reloj;
        reloj.start();
        pid_t pid = 0;
        // posix_spawn returns the error number itself rather than -1, so anything other than zero
        // is a failure.
        if (posix_spawn(&pid, programa.constData(), nullptr, nullptr, argumentos.data(), environ) != 0) {
            estado.SkipWithError("curl could not be started");
            break;
        }
        int salidaHijo = 0;
        rusage uso{};
        wait4(pid, &salidaHijo, 0, &uso);
        entorno->segundosCurl.push_back(reloj.nsecsElapsed() / 1e9);
        // curl's own resident peak, measured by the kernel for that process alone.
        pico = std::max<qint64>(pico, static_cast<qint64>(uso.ru_maxrss) * 1024);
        // A child killed by a signal has no exit status to read, so WIFEXITED is tested first.
        if (!WIFEXITED(salidaHijo) || WEXITSTATUS(salidaHijo) != 0 || QFileInfo(destino()).size() != kTamano) {
            estado.SkipWithError("curl did not bring the whole file");
            break;
        }
    }
    entorno->picoCurl = pico;
    estado.SetBytesProcessed(estado.iterations() * kTamano);
    estado.counters["pico_MB"] = static_cast<double>(pico) / 1e6;
}

// The file served: generated once, read by the server in pieces.
bool prepararArchivo(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    constexpr qint64 pieza = 4 * 1024 * 1024;
    // The last piece is cut to what remains: for 200,000,000 bytes, 47 full pieces cover
    // 197,132,288 and the 48th writes 2,867,712. A short write ends the function with false.
    for (qint64 hecho = 0; hecho < kTamano; hecho += pieza) {
        const qint64 n = std::min(pieza, kTamano - hecho);
        if (f.write(ServidorBajadas::contenido(hecho, n)) != n)
            return false;
    }
    return true;
}

} // namespace

BENCHMARK(BM_bajarURL)->Iterations(vueltas(5))->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_curl)->Iterations(vueltas(5))->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[])
{
    auto carpeta = casaAparte();
    // Both clients would otherwise honour a proxy set in the environment and not go straight to
    // the local server. curl inherits the cleaned environment through environ.
    for (const char* v : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(v);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    Entorno e;
    entorno = &e;
    e.carpeta = std::move(carpeta);
    e.curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    if (e.curl.isEmpty()) {
        std::fputs("curl is not installed (scripts/install-deps installs it)\n", stderr);
        return 1;
    }
    const QString origen = e.carpeta->filePath(QStringLiteral("origen.mp4"));
    if (!prepararArchivo(origen)) {
        std::fputs("could not write the 200 MB source file\n", stderr);
        return 1;
    }

    // The server runs in a thread of its own, so it competes with neither client's event loop.
    e.servidor = new ServidorBajadas;
    e.servidor->moveToThread(&e.hilo);
    // As the thread finishes, the server is deleted there, in the thread it belongs to.
    QObject::connect(&e.hilo, &QThread::finished, e.servidor, &QObject::deleteLater);
    e.hilo.start();
    bool escucha = false;
    // Listening has to start on the server's own thread, where its sockets live. The blocking call
    // makes the captured references valid and has escucha and e.url ready on return; it needs the
    // thread already started, or it would wait forever.
    QMetaObject::invokeMethod(
        e.servidor,
        [&] {
            escucha = e.servidor->escuchar();
            e.servidor->servir(QStringLiteral("/origen.mp4"), {.tamano = 0, .archivo = origen});
            e.url = e.servidor->url(QStringLiteral("/origen.mp4"));
        },
        Qt::BlockingQueuedConnection);
    if (!escucha) {
        std::fputs("the local server did not start\n", stderr);
        return 1;
    }

    // The settings store the models read, as the program builds it: one program context at a time.
    e.nucleo = std::make_unique<NucleoPrueba>();
    e.dl = std::make_unique<Descargas>(e.nucleo->avisos);
    // The same key that BM_bajarURL passes with each download.
    e.dl->ponerEnCurso(QStringLiteral("pool:bench"), 0);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double propio = mediana(e.segundosBajarURL);
    const double base = mediana(e.segundosCurl);
    // Without times for both sides there is nothing to compare, and the divisions below need
    // values above zero.
    if (propio > 0 && base > 0) {
        std::printf("\n200 MB from 127.0.0.1, median of %zu runs each:\n", e.segundosBajarURL.size());
        // Throughput is bytes over seconds over a million: 200,000,000 bytes in 0.5 s prints as
        // 400 MB/s.
        std::printf("  bajarURL %8.1f ms  %7.0f MB/s  peak growth during the transfer %6.1f MB"
                    " (whole benchmark process, server thread included: %.1f MB)\n",
                    propio * 1e3, kTamano / propio / 1e6, e.picoBajarURL / 1e6, e.picoProceso / 1e6);
        std::printf("  curl     %8.1f ms  %7.0f MB/s  peak of the curl process %6.1f MB (its start included)\n",
                    base * 1e3, kTamano / base / 1e6, e.picoCurl / 1e6);
        std::printf("  time ratio bajarURL / curl = %.2f\n", propio / base);
    }

    // The model is released while the server still runs. quit only asks the event loop to end, so
    // wait is needed before e and its QThread are destroyed.
    e.dl.reset();
    e.hilo.quit();
    e.hilo.wait();
    return 0;
}
