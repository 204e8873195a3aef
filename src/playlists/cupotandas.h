#pragma once

#include "base/turnos.h"

// The turns of the offline copies: at most two track downloads of all the playlists' batches
// together, the rest waiting first come, first served. A track holds the Turno that tomar() gives
// for as long as it downloads; the Turno gives it back once, however the download ends.
class CupoTandas : public Turnos
{
public:
    static constexpr int kTurnos = 2;

    static CupoTandas& shared();
    CupoTandas() : Turnos(kTurnos) {}

    // Gives a turn back by hand. With no turn held that is a mistake of the program: it is logged
    // and ignored, so the free turns never pass two.
    void soltar();
};
