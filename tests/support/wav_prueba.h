#pragma once

#include "support/archivos_prueba.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace prueba {

// A mono 16-bit WAV written here rather than by ffmpeg, whose start costs most of a second on a busy
// machine: a tone of `hz` at `nivel` with white noise of `ruido` (peak to peak), over `segundos`.
// The noise is the same from run to run.
inline void wavTono(const QString& ruta, double segundos, double hz, double nivel, double ruido = 0)
{
    constexpr int kFrecuencia = 44100;
    const auto muestras = std::uint32_t(std::lround(segundos * kFrecuencia));
    QByteArray datos(44 + qsizetype(muestras) * 2, Qt::Uninitialized);
    char* p = datos.data();
    const auto u32 = [&p](std::uint32_t v) { qToLittleEndian(v, p); p += 4; };
    const auto u16 = [&p](std::uint16_t v) { qToLittleEndian(v, p); p += 2; };
    const auto marca = [&p](const char* m) { std::memcpy(p, m, 4); p += 4; };
    marca("RIFF");
    u32(36 + muestras * 2);
    marca("WAVE");
    marca("fmt ");
    u32(16);
    u16(1); // PCM
    u16(1);
    u32(kFrecuencia);
    u32(kFrecuencia * 2);
    u16(2);
    u16(16);
    marca("data");
    u32(muestras * 2);
    std::uint32_t azar = 12345;
    for (std::uint32_t i = 0; i < muestras; ++i) {
        azar = azar * 1664525u + 1013904223u;
        const double t = double(i) / kFrecuencia;
        const double v = nivel * std::sin(2 * M_PI * hz * t) + ruido * (double(azar >> 8) / double(1 << 24) - 0.5);
        u16(std::uint16_t(std::int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767))));
    }
    escribir(ruta, datos);
}

} // namespace prueba
