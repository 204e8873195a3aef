#pragma once

#include "app/cuenta.h"
#include "app/llavero.h"
#include "app/navegacion.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "esperar.h"
#include "nucleo_prueba.h"
#include "secretos_memoria.h"

#ifndef Q_MOC_RUN
// A signed-in session with the catalogue over it: the core, the keychain holding an access token
// before the account reads it, then the downloads store (once loaded) and the catalogue. Build it
// inside the test's temporary home; the members go down in the reverse order.
struct BancoCatalogo
{
    BancoCatalogo() = default;
    BancoCatalogo(const BancoCatalogo&) = delete;
    BancoCatalogo& operator=(const BancoCatalogo&) = delete;

    NucleoPrueba nucleo;
    Navegacion& nav = nucleo.nav;
    SecretosMemoria secretos;
    bool conSesion = conToken(secretos);
    Cuenta cuenta;
    Descargas dl{nucleo.avisos};
    // Whether the downloads store finished loading.
    bool cargada = prueba::terminar(dl.esperarCarga());
    Catalogo cat{cuenta, nav, dl};

private:
    static bool conToken(SecretosMemoria& s)
    {
        s.poner(Llavero::servicio(), Llavero::cuenta(), QByteArrayLiteral("{\"access_token\":\"a\"}"));
        return true;
    }
};
#endif
