#pragma once

#include "base/vecino.h"
#include "records/tema.h"

// Karaoke, as the search screen asks it.
class KaraokeBuscar
{
public:
    virtual ~KaraokeBuscar() = default;
    // The pool offers its karaoke folder "@karall" (not searched otherwise).
    virtual bool poolListo() const = 0;
    // How a track of the pool or the engine shows as a karaoke.
    virtual Tema comoKaraoke(const Tema& tema) const = 0;
};

// What the search screen takes from the parts built after it. Until karaoke is built the karaoke
// source searches the library and the engine, and shows their tracks as they come.
struct VecinosBuscar
{
    static VecinosBuscar& shared();

    Vecino<KaraokeBuscar> karaoke{"VistaBuscar.karaoke", Parte::karaoke};
};
