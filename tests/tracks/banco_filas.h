#pragma once

#include "app/red.h"
#include "app/seleccion.h"
#include "player/banco_reproductor.h"
#include "tracks/filatema.h"
#include "tracks/instalar.h"

#ifndef Q_MOC_RUN
// The player's bench plus what track rows read besides: the core's network state (nobody watches
// it) and selection.
struct BancoFilas : BancoReproductor
{
    BancoFilas() { partes::pistas::instalar(nucleo.programa); }

    Red& red = nucleo.red;

    ModelosFila modelos() { return {&rep, &dl, &nucleo.seleccion, &*pre, &red}; }
};
#endif
