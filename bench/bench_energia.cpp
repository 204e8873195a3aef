// The energy measurement on generated files, against a bare decode of the same files by the same
// streaming reader and against ffmpeg's two measuring runs, in the same run:
// - (a) a bare decode of the whole file through the reader, in chunks of a second as the waveform reads;
// - (b) the file's three-band waveform with the energy measurement of its window riding on the same
//   decode: the ratio (b) ÷ (a) is what the waveform and measuring add to reading the track. The
//   window is analysed on a thread of its own, so the ratio is of wall time, what a member waits; the
//   processor time both take, all threads, has a ratio of its own (ratio_cpu_b_a);
// - (c) the measurement alone against the two ffmpeg command lines it replaces, on the same file;
// - the peak memory (b) adds over the process's size before it, at 4 and at 60 minutes.
//
//   cmake -S . -B build-bench -G Ninja -DVRLN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-bench bench_energia && build-bench/bench/bench_energia

#include "console/lectoraudio.h"
#include "console/ondas.h"
#include "energy/medicionenergia.h"
#include "energy/medidorenonda.h"
#include "audio_generado.h"
#include "humo.h"
#include "memoria.h"
#include "support/energia_ffmpeg.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <ctime>
#include <map>

namespace {

enum Formato { mp3, aacMp4, flac48 };

// The length of a file of `minutos`; a few seconds in a smoke run.
int segundosDe(int minutos)
{
    return segunHumo(minutos * 60, 12);
}

// A 20-second stereo clip with a kick, a bass line, a moving tone and noise, looped to the length.
QString archivo(int minutos, Formato formato)
{
    static std::map<std::pair<int, int>, QString> hechos;
    const auto clave = std::pair{minutos, int(formato)};
    if (const auto it = hechos.find(clave); it != hechos.end())
        return it->second;
    const QString clip = carpetaGenerada().filePath(QStringLiteral("clip.wav"));
    if (!QFileInfo::exists(clip))
        ffmpegCallado({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                       QStringLiteral("aevalsrc=exprs='0.5*sin(2*PI*55*t)*exp(-20*mod(t,0.5))+0.25*sin(2*PI*82*t)"
                                      "+0.15*sin(2*PI*(440+200*sin(t))*t)+0.05*(random(0)-0.5)':s=44100:d=20:c=stereo"),
                       clip});
    static const char* extensiones[] = {"mp3", "mp4", "flac"};
    const QString ruta = carpetaGenerada().filePath(QStringLiteral("%1min.%2").arg(minutos).arg(QLatin1String(extensiones[formato])));
    QStringList args{QStringLiteral("-stream_loop"), QStringLiteral("-1"), QStringLiteral("-i"), clip,
                     QStringLiteral("-t"), QString::number(segundosDe(minutos))};
    if (formato == mp3)
        args << QStringLiteral("-c:a") << QStringLiteral("libmp3lame") << QStringLiteral("-b:a") << QStringLiteral("320k");
    else if (formato == aacMp4)
        args << QStringLiteral("-c:a") << QStringLiteral("aac") << QStringLiteral("-b:a") << QStringLiteral("256k");
    else
        args << QStringLiteral("-c:a") << QStringLiteral("flac") << QStringLiteral("-ar") << QStringLiteral("48000");
    ffmpegCallado(args << ruta);
    hechos[clave] = ruta;
    return ruta;
}

// ffmpeg's two measuring runs over the same window.
void dosCorridas(const QString& ruta, double duracion)
{
    const QString inicio = QString::asprintf("%.2f", Energia::inicioVentana(duracion));
    for (const QString* cadena : {&prueba::cadenaEnergia1(), &prueba::cadenaEnergia2()}) {
        const auto [salida, error] = prueba::corridaEnergia(ruta, inicio, *cadena);
        benchmark::DoNotOptimize(salida.size() + error.size());
    }
}

double segundos(const QElapsedTimer& r)
{
    return double(r.nsecsElapsed()) / 1e9;
}

void BM_energia(benchmark::State& estado)
{
    const int minutos = int(estado.range(0));
    const QString ruta = archivo(minutos, Formato(estado.range(1)));
    const double duracion = segundosDe(minutos);
    double a = 0, b = 0, medir = 0, corridas = 0;
    // The fastest run of each: other work on the machine only ever adds time.
    double aMin = 1e9, bMin = 1e9;
    double aCpuMin = 1e9, bCpuMin = 1e9;
    qint64 picoB = 0;
    bool medida = false;
    for (auto _ : estado) {
        QElapsedTimer r;
        r.start();
        std::clock_t cpu = std::clock();
        // In chunks of a second, as the waveform reads: the ratio is only what it and measuring add.
        benchmark::DoNotOptimize(decodificar(ruta, 1));
        const double sa = segundos(r);
        aCpuMin = std::min(aCpuMin, double(std::clock() - cpu) / CLOCKS_PER_SEC);
        a += sa;
        aMin = std::min(aMin, sa);
        r.restart();
        cpu = std::clock();
        picoB = std::max(picoB, picoDe([&] {
            MedidorEnOnda medidor(ruta, duracion);
            benchmark::DoNotOptimize(Ondas::calcular(ruta, nullptr, &medidor).has_value());
            medida = medidor.resultado().medida.has_value();
        }));
        const double sb = segundos(r);
        bCpuMin = std::min(bCpuMin, double(std::clock() - cpu) / CLOCKS_PER_SEC);
        b += sb;
        bMin = std::min(bMin, sb);
        estado.SetIterationTime(sb);
        r.restart();
        benchmark::DoNotOptimize(Energia::medir(ruta, duracion).estado);
        medir += segundos(r);
        r.restart();
        dosCorridas(ruta, duracion);
        corridas += segundos(r);
    }
    const double n = double(estado.iterations());
    estado.counters["decodificar_s"] = a / n;
    estado.counters["onda_y_energia_s"] = b / n;
    estado.counters["ratio_b_a"] = bMin / aMin;
    estado.counters["ratio_b_a_medias"] = b / a;
    estado.counters["ratio_cpu_b_a"] = bCpuMin / aCpuMin;
    estado.counters["medir_s"] = medir / n;
    estado.counters["ffmpeg_dos_s"] = corridas / n;
    estado.counters["ratio_medir_ffmpeg"] = medir / corridas;
    estado.counters["pico_b_MB"] = double(picoB) / 1048576.0;
    estado.counters["medida"] = medida ? 1 : 0;
}

} // namespace

BENCHMARK(BM_energia)
    ->ArgNames({"min", "formato"})
    ->Args({4, mp3})
    ->Args({4, aacMp4})
    ->Args({4, flac48})
    ->Args({60, mp3})
    ->Iterations(vueltas(5))
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
