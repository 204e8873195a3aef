#pragma once

#include "records/tema.h"

// Karaoke, as the searches ask it (the search screen, the companion's list, the song requests).
class KaraokeBuscar
{
public:
    virtual ~KaraokeBuscar() = default;
    // The pool offers its karaoke folder "@karall" (not searched otherwise).
    virtual bool poolListo() const = 0;
    // How a track of the pool or the engine shows as a karaoke.
    virtual Tema comoKaraoke(const Tema& tema) const = 0;
};
