#pragma once

#include "app/cuenta.h"
#include "app/llavero.h"
#include "app/servicio.h"
#include "support/entorno.h"
#include "support/nucleo_prueba.h"
#include "support/plazos.h"
#include "support/reloj_falso.h"
#include "support/secretos_memoria.h"
#include "support/servicio_miembro.h"

#include <QTest>

// A member signed in over the test's core: the keychain holds an access token before the account
// reads it. Build it inside the test's temporary home, after the fake clock.
struct BancoMiembro
{
    BancoMiembro() = default;
    BancoMiembro(const BancoMiembro&) = delete;
    BancoMiembro& operator=(const BancoMiembro&) = delete;

    NucleoPrueba nucleo;
    SecretosMemoria secretos;
    bool conSesion = conToken(secretos);
    Cuenta cuenta;
    bool leida = QTest::qWaitFor([this] { return cuenta.leida(); }, prueba::kPlazoCuelgue);

private:
    static bool conToken(SecretosMemoria& s)
    {
        s.poner(Llavero::servicio(), Llavero::cuenta(), QByteArrayLiteral("{\"access_token\":\"a\"}"));
        return true;
    }
};

// Everything a member-services test stands on: a temporary home, a stopped fake clock, a member
// signed in, and the service's member paths on the test's fake, with its log and the brake cleared.
// Made in init(), after the test's own models are gone dropped in cleanup(), in the reverse order.
struct MiembroEnServicio
{
    explicit MiembroEnServicio(ServicioFalso& servicio) : miembro(servicio)
    {
        servicio.olvidarRecibidas();
        FrenoServidor::shared().reiniciar();
    }

    HogarTemporal hogar;
    RelojFalso reloj;
    BancoMiembro b;
    ServicioMiembroFalso miembro;
};
