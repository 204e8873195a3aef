#pragma once

#include "app/compania.h"

// Companion mode as a test drives it: on or off as the test says; what was asked of it is counted.
class CompaniaFalsa final : public Compania
{
public:
    bool enCompania = false;
    std::optional<Tema> escogida;
    bool escondida = false;
    int alternadas = 0;
    int salidas = 0;

    bool activa() const override { return enCompania; }
    void alternar() override
    {
        ++alternadas;
        enCompania = !enCompania;
    }
    void salir() override
    {
        ++salidas;
        enCompania = false;
    }
    std::optional<Tema> seleccion() const override { return escogida; }
    bool traerSiEscondida() override { return std::exchange(escondida, false); }
};
