#pragma once

// What the DJ community's tests share: a signed-in session with the member's playlists (banco of the
// playlists' tests), the community's routes on the same fake service, and the model over both.

#include "community/areadjs.h"
#include "playlists/banco_playlists.h"
#include "support/servicio_djs.h"

#ifndef Q_MOC_RUN
struct BancoDJs
{
    explicit BancoDJs(ServicioFalso& servicio) : b(servicio), djs(servicio) {}
    BancoDJs(const BancoDJs&) = delete;
    BancoDJs& operator=(const BancoDJs&) = delete;

    BancoPlaylists b;
    ServicioDJsFalso djs;
    // Whether the downloads and the playlists read their files.
    bool abierta = b.c.cargada && b.abrir();
    AreaDJs area{b.c.cuenta, b.c.nucleo.avisos, b.c.nav, *b.mis, b.c.nucleo.estado};
};
#endif
