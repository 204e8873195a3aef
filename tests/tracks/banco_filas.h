#pragma once

#include "app/red.h"
#include "app/seleccion.h"
#include "player/banco_reproductor.h"
#include "tracks/filatema.h"

#ifndef Q_MOC_RUN
// The player's bench plus what track rows read besides: a network state nobody watches and the
// shared selection.
struct BancoFilas : BancoReproductor
{
    Red red{false};

    ModelosFila modelos() { return {&rep, &dl, &Seleccion::shared(), &*pre, &red}; }
};
#endif
