#pragma once

#include "records/tema.h"

#include <optional>

// Companion mode as the core and the screens ask it: whether the main window is the companion
// of VirtualDJ, and the moves between the two. Its published state (EstadoVecinos::compa) is what
// the screens follow.
class Compania
{
public:
    virtual ~Compania() = default;

    virtual bool activa() const = 0;
    virtual void alternar() = 0;
    virtual void salir() = 0;
    // The track chosen in the companion's list, when it shows one.
    virtual std::optional<Tema> seleccion() const = 0;
    // Brings back a companion window that companion mode hid; true when it did.
    virtual bool traerSiEscondida() = 0;
};
