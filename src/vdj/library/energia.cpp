/*
 * Scores a track's energy in two steps: z() weighs the measurement, and nivel() turns that and the
 * tempo into 1 to 10. sqlNivel() is its twin inside queries, so a change to one formula must go
 * into the other.
 */
#include "energia.h"


#include <algorithm>
#include <cmath>

namespace Energia {

double z(const MedidaEnergia& m)
{
    const auto parte = [](double valor, double media, double desviacion, double peso) {
        return peso * std::clamp((valor - media) / desviacion, -3.0, 3.0);
    };
    return parte(m.flux, 0.04895, 0.00616, 0.45) + parte(m.centroid, 3306.8, 679.8, 0.2)
        + parte(m.crest, 4.012, 1.05, -0.2) + parte(m.lufs, -9.296, 2.286, 0.15) + parte(m.bajo, 0.2028, 0.07748, 0.3);
}

QString sqlNivel(const QString& z, const QString& bpm)
{
    return QStringLiteral("(CASE WHEN ") + z + QStringLiteral(" IS NULL THEN 0 ELSE max(1, min(10, CAST(1 + 9*((0.8*") + z
        + QStringLiteral(" + 0.2*(CASE WHEN ") + bpm + QStringLiteral(">0 THEN max(-1.0, min(1.0, (") + bpm
        + QStringLiteral("-130.0)/50.0)) ELSE 0.0 END)) - (-1.8))/3.0 + 0.5 AS INT))) END)");
}

int nivel(double z, double bpm)
{
    const double tempo = bpm > 0 ? std::clamp((bpm - 130.0) / 50.0, -1.0, 1.0) * 0.2 : 0.0;
    const double s = 0.8 * z + tempo;
    // Score 0 at 130 bpm gives 1 + 5.4 + 0.5 = 6.9, so 6. The SQL's CAST truncates instead, which
    // differs only below 0, where both clamp to 1.
    return static_cast<int>(std::clamp(std::floor(1 + 9 * (s - (-1.8)) / 3.0 + 0.5), 1.0, 10.0));
}

} // namespace Energia
