// The three-band waveform of generated 10- and 60-minute WAV and MP3 files against a bare decode of
// the same files by the same streaming reader, in the same run:
// - the time ratio (waveform ÷ decode): what the bands cost on top of decoding;
// - the peak memory each adds over the process's size before it (VmHWM, reset before each phase),
//   which must not grow with the length of the file.
//
//   cmake -S . -B build-bench -G Ninja -DVRLN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-bench bench_ondas && build-bench/bench/bench_ondas

#include "console/lectoraudio.h"
#include "console/ondas.h"
#include "audio_generado.h"
#include "humo.h"
#include "memoria.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace {

enum Formato { wav, mp3 };

// A 20-second clip with a beat, a moving tone and some noise, looped to the length asked: MP3 in
// stereo, WAV in mono (a stereo hour of WAV is 600 MB of disk).
QString archivo(int minutos, Formato formato)
{
    static std::map<std::pair<int, int>, QString> hechos;
    const auto clave = std::pair{minutos, int(formato)};
    if (const auto it = hechos.find(clave); it != hechos.end())
        return it->second;
    const QString clip = carpetaGenerada().filePath(QStringLiteral("clip.wav"));
    if (!QFileInfo::exists(clip))
        ffmpegCallado({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                       QStringLiteral("aevalsrc=exprs='0.4*sin(2*PI*60*t)*lt(mod(t,0.5),0.12)+0.2*sin(2*PI*(440+200*sin(t))*t)"
                                      "+0.05*(random(0)-0.5)':s=44100:d=20:c=stereo"),
                       clip});
    const QString ruta = carpetaGenerada().filePath(QStringLiteral("%1min.%2").arg(minutos).arg(formato == wav ? u"wav" : u"mp3"));
    QStringList args{QStringLiteral("-stream_loop"), QStringLiteral("-1"), QStringLiteral("-i"), clip,
                     QStringLiteral("-t"), QString::number(segunHumo(minutos * 60, 8))};
    if (formato == mp3)
        args << QStringLiteral("-c:a") << QStringLiteral("libmp3lame") << QStringLiteral("-b:a") << QStringLiteral("192k");
    else
        args << QStringLiteral("-ac") << QStringLiteral("1");
    ffmpegCallado(args << ruta);
    hechos[clave] = ruta;
    return ruta;
}

void BM_ondaContraDecodificar(benchmark::State& estado)
{
    const int minutos = int(estado.range(0));
    const QString ruta = archivo(minutos, Formato(estado.range(1)));
    double decodificado = 0;
    double onda = 0;
    qint64 picoDecodificar = 0;
    qint64 picoOnda = 0;
    qsizetype rebanadas = 0;
    for (auto _ : estado) {
        QElapsedTimer r;
        r.start();
        picoDecodificar = std::max(picoDecodificar, picoDe([&] { benchmark::DoNotOptimize(decodificar(ruta)); }));
        decodificado += double(r.nsecsElapsed()) / 1e9;
        r.restart();
        picoOnda = std::max(picoOnda, picoDe([&] { rebanadas = Ondas::calcular(ruta).value_or(OndaBandas{}).count(); }));
        const double s = double(r.nsecsElapsed()) / 1e9;
        onda += s;
        estado.SetIterationTime(s);
    }
    const double n = double(estado.iterations());
    estado.counters["decodificar_s"] = decodificado / n;
    estado.counters["onda_s"] = onda / n;
    estado.counters["ratio"] = onda / decodificado;
    estado.counters["pico_decodificar_MB"] = double(picoDecodificar) / 1048576.0;
    estado.counters["pico_onda_MB"] = double(picoOnda) / 1048576.0;
    estado.counters["rebanadas"] = double(rebanadas);
    estado.counters["MB_archivo"] = double(QFileInfo(ruta).size()) / 1048576.0;
}

} // namespace

BENCHMARK(BM_ondaContraDecodificar)
    ->ArgNames({"min", "mp3"})
    ->Args({10, wav})
    ->Args({60, wav})
    ->Args({10, mp3})
    ->Args({60, mp3})
    ->Iterations(vueltas(2))
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
