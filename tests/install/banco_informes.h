#pragma once

#include "app/cuenta.h"
#include "app/llavero.h"
#include "support/nucleo_prueba.h"
#include "support/plazos.h"
#include "support/secretos_memoria.h"

#include <QTest>

#include <memory>

// The core, the secret store and the account the reports' tests build on, anew: signed in unless
// told otherwise. False when the account did not read its session in time.
inline bool armarCuenta(std::unique_ptr<NucleoPrueba>& nucleo, std::unique_ptr<SecretosMemoria>& secretos,
                        std::unique_ptr<Cuenta>& cuenta, bool dentro)
{
    nucleo = std::make_unique<NucleoPrueba>();
    secretos = std::make_unique<SecretosMemoria>();
    if (dentro)
        secretos->poner(Llavero::servicio(), Llavero::cuenta(), "{\"access_token\":\"a\"}");
    cuenta = std::make_unique<Cuenta>();
    Cuenta* c = cuenta.get();
    return QTest::qWaitFor([c] { return c->leida(); }, prueba::kPlazoCuelgue);
}
