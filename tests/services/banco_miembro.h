#pragma once

#include "app/cuenta.h"
#include "app/llavero.h"
#include "support/nucleo_prueba.h"
#include "support/secretos_memoria.h"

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
    bool leida = QTest::qWaitFor([this] { return cuenta.leida(); }, 5000);

private:
    static bool conToken(SecretosMemoria& s)
    {
        s.poner(Llavero::servicio(), Llavero::cuenta(), QByteArrayLiteral("{\"access_token\":\"a\"}"));
        return true;
    }
};
