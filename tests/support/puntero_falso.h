#pragma once

#include "platform/puntero.h"

// The pointer where the test puts it. Installed for the object's life.
class PunteroFalso final : public plataforma::Puntero
{
public:
    PunteroFalso() { plataforma::Puntero::instalar(this); }
    ~PunteroFalso() override { plataforma::Puntero::instalar(nullptr); }
    PunteroFalso(const PunteroFalso&) = delete;
    PunteroFalso& operator=(const PunteroFalso&) = delete;

    bool pulsado = false;
    bool dentro = true;

    bool botonPulsado() const override { return pulsado; }
    bool sobreLaApp() const override { return dentro; }
};
