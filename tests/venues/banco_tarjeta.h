#pragma once

// What the DJ card's tests share: a clock of their own, the core, an account (signed in or not) and
// the card model over it. Build it inside the test's temporary home.

#include "app/cuenta.h"
#include "app/llavero.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/nucleo_prueba.h"
#include "support/reloj_falso.h"
#include "support/secretos_memoria.h"
#include "support/servicio_tarjeta.h"
#include "venues/tarjetaestado.h"

#ifndef Q_MOC_RUN
struct BancoTarjeta
{
    explicit BancoTarjeta(bool conSesion = true) : sesion(conSesion && ponerToken()) {}
    BancoTarjeta(const BancoTarjeta&) = delete;
    BancoTarjeta& operator=(const BancoTarjeta&) = delete;

    RelojFalso reloj;
    NucleoPrueba nucleo;
    SecretosMemoria secretos;
    bool sesion;
    Cuenta cuenta;
    TarjetaEstado e{cuenta};

private:
    bool ponerToken()
    {
        secretos.poner(Llavero::servicio(), Llavero::cuenta(), QByteArrayLiteral("{\"access_token\":\"a\"}"));
        return true;
    }
};
#endif
