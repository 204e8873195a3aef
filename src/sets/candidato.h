#pragma once

#include "sets/mezcla.h"
#include "sets/setsigmix.h"
#include "vdj/library/pistavdj.h"

#include <QList>
#include <QString>

#include <optional>

// The place in a set the mix panel proposes tracks for: after the chosen entry (and before its
// follower, when it has one), else after the last entry.
struct Hueco
{
    std::optional<qsizetype> posicion; // the chosen entry's index; none without a choice in the set
    std::optional<PistaSet> antes;
    std::optional<PistaSet> despues;

    static Hueco de(const SetSigmix& set, const std::optional<QString>& elegida);
};

// One library track proposed for a set, with its fit (none when the set is empty).
struct Candidato
{
    PistaVDJ p;
    std::optional<int> encaje;

    // The candidates whose path the set does not hold, scored for the gap under the movement and
    // ordered best first; equal scores (and no score, which counts as 0) keep the library's order.
    static QList<Candidato> rankear(const QList<PistaVDJ>& candidatos, const SetSigmix& set, const Hueco& hueco,
                                    Movimiento movimiento);

    friend bool operator==(const Candidato&, const Candidato&) = default;
};

// The stored movement: any value but -1, 0 and 1 ranks as keeping the energy.
Movimiento movimientoGuardado(qint64 valor);
