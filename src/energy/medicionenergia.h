#pragma once

#include "vdj/library/energia.h"

#include <QString>

#include <atomic>
#include <optional>

// What measuring one file came to.
struct MedicionEnergia
{
    enum class Estado {
        // Measured: `medida` holds the features.
        medida,
        // Read to the end of its window and it cannot be measured (no sound, near silence, too little
        // bass): stored as tried, not tried again until the model changes.
        sinMedida,
        // Not read through (missing or locked file, a read error, the time limit, a stop): nothing to
        // store, the next run tries again.
        fallo,
    };
    Estado estado = Estado::fallo;
    std::optional<MedidaEnergia> medida;
};

namespace Energia {
// Longest a measurement may take.
inline constexpr int topeSegundos = 40;
// Where the 60 s window of a track of `duracion` seconds starts: around its middle, or at 0 for a
// track of a minute or less; in hundredths, as the window is written.
double inicioVentana(double duracion);
// Decodes the window of the file at `ruta` with the console's reader, mixed down to mono at
// 44 100 Hz, and measures it. `duracion` 0 or less: the container's. Blocking: never on the main
// thread. Raising `parar` ends it at once, also while it waits on the disk.
MedicionEnergia medir(const QString& ruta, double duracion, const std::atomic_bool* parar = nullptr);
// What a file the reader could not open comes to: final when it is there and readable but holds no
// sound, a failure to try again when it is missing or locked (a disk asleep or unplugged) or the
// measurement was `detenido`.
MedicionEnergia sinAbrir(const QString& ruta, bool detenido);
} // namespace Energia
