/*
 * Decodes and measures a stretch of at most 60 s of one file on the calling thread. medir() opens
 * the reader, jumps to the start that inicioVentana() gives and feeds the analyser block by block;
 * a file that fails to open is judged by sinAbrir().
 */
#include "energy/medicionenergia.h"

#include "console/lectoraudio.h"
#include "energy/analizadorenergia.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace Energia {

double inicioVentana(double duracion)
{
    // Written as a negation so that a NaN duration also starts at 0.
    if (!(duracion > 60))
        return 0;
    // A track of 200 s gives 100 − 30 = 70, so its window runs from 70 to 130 s.
    return std::round(std::max(0.0, duracion * 0.5 - 30) * 100) / 100;
}

MedicionEnergia sinAbrir(const QString& ruta, bool detenido)
{
    QFile archivo(ruta);
    const bool legible = LectorAudio::disponible() && QFileInfo(ruta).isFile() && archivo.open(QIODevice::ReadOnly);
    return {legible && !detenido ? MedicionEnergia::Estado::sinMedida : MedicionEnergia::Estado::fallo, std::nullopt};
}

MedicionEnergia medir(const QString& ruta, double duracion, const std::atomic_bool* parar)
{
    using Estado = MedicionEnergia::Estado;
    QElapsedTimer reloj;
    reloj.start();
    const auto detenido = [&] {
        return (parar && parar->load(std::memory_order_relaxed)) || reloj.elapsed() > topeSegundos * 1000;
    };

    LectorAudio lector;
    lector.pararCon(parar);
    if (!lector.abrir(ruta, LectorAudio::Opciones{AnalizadorEnergia::frecuencia, 1, 0.5}))
        return sinAbrir(ruta, detenido());
    if (!(duracion > 0))
        duracion = static_cast<double>(lector.largo()) / AnalizadorEnergia::frecuencia;
    const double inicio = inicioVentana(duracion);
    if (inicio > 0 && !lector.saltar(inicio))
        return {Estado::fallo, std::nullopt};

    AnalizadorEnergia analizador;
    qint64 faltan = 60LL * AnalizadorEnergia::frecuencia;
    while (faltan > 0) {
        if (detenido())
            return {Estado::fallo, std::nullopt};
        const qint64 n = lector.leer();
        if (n < 0)
            return {Estado::fallo, std::nullopt};
        if (n == 0)
            break;
        // The last block is cut so that the analyser gets at most 60 × 44 100 = 2 646 000 samples.
        const qint64 usar = std::min(n, faltan);
        analizador.anadir(lector.canal(0), usar);
        faltan -= usar;
    }
    // Catches a stop or time-out that came during the last read, after the loop's own check.
    if (detenido())
        return {Estado::fallo, std::nullopt};
    auto medida = analizador.resultado();
    return {medida ? Estado::medida : Estado::sinMedida, medida};
}

} // namespace Energia
