#pragma once

#include "app/red.h"
#include "app/seleccion.h"
#include "player/banco_reproductor.h"
#include "tracks/filatema.h"
#include "tracks/instalar.h"

#ifndef Q_MOC_RUN
// The player's bench plus what track rows read besides: the core's network state (nobody watches
// it), selection and companion mode, and the rows' neighbours.
struct BancoFilas : BancoReproductor
{
    BancoFilas() { partes::pistas::instalar(nucleo.programa); }

    Red& red = nucleo.red;
    // The rows' neighbours as the program builds them, for the test to connect its fakes to.
    VecinosFila& vecinos() { return VecinosFila::shared(); }

    ModelosFila modelos() { return {&rep, &dl, &nucleo.seleccion, &*pre, &red, &nucleo.estado, &vecinos()}; }
};
#endif
