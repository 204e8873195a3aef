#pragma once

#include <QString>
#include <QStringList>

// What mixing needs of a track.
struct DatoMezcla
{
    double bpm = 0;
    QString key;
    qint64 energia = 0;

    friend bool operator==(const DatoMezcla&, const DatoMezcla&) = default;
};

// One energy measurement of a track.
struct MedidaEnergia
{
    double lufs = 0;
    double flux = 0;
    double centroid = 0;
    double crest = 0;
    double bajo = 0;

    friend bool operator==(const MedidaEnergia&, const MedidaEnergia&) = default;
};

// The energy model's constants and scores. The library keeps them because its queries sort and
// filter by the level; the set builder measures and calls these.
namespace Energia {
// Rows stored under a lower version count as still to be measured.
inline constexpr int version = 1;
// The track's energy score: the weighted sum of the clipped z-scores of its measurement.
double z(const MedidaEnergia& m);
// The SQL expression of the level 1…10 of a measured track (0 when `z` is NULL), given the SQL
// expressions of the score and the tempo.
QString sqlNivel(const QString& z, const QString& bpm);
// The level 1…10 of a measured track from its score and its tempo (0 or less: none), as sqlNivel()
// computes it inside the library's queries.
int nivel(double z, double bpm);
} // namespace Energia

namespace Mezcla {
// The relative tempo distance at which the tempo part of a mix score reaches zero.
inline constexpr double bpmCero = 0.12;
} // namespace Mezcla
