#pragma once

#include "app/comandos.h"

// VirtualDJ's link as the core sees it, up or down as the test says.
class PuenteFalso final : public EstadoPuente
{
public:
    bool enLinea = false;
    bool abierto() const override { return enLinea; }
    bool conectado() const override { return enLinea; }
};
