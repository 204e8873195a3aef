#pragma once

#include "companion/modo.h"
#include "platform/procesos.h"
#include "player/banco_reproductor.h"
#include "support/entorno.h"
#include "support/reloj_falso.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vivovdj.h"

#ifndef Q_MOC_RUN
// Companion mode's controller over the real bridge, whose VirtualDJ runs or not as the test says,
// and the player over fake media, in a temporary home on the fake clock. Make it in init() (after
// the fakes of the window system) and drop it in cleanup().
struct BancoModo
{
    BancoModo()
    {
        procesos.simular(PuenteVDJ::bundle, false);
        puente.arrancar();
    }
    BancoModo(const BancoModo&) = delete;
    BancoModo& operator=(const BancoModo&) = delete;

    // VirtualDJ starts or quits; true once the bridge knows.
    bool vdjCorre(bool corre)
    {
        procesos.simular(PuenteVDJ::bundle, corre);
        RelojFalso::procesarHastaCalma();
        return puente.abierto() == corre;
    }
    // A placement's own step on the event loop, then its settling wait.
    void asentar()
    {
        RelojFalso::procesarHastaCalma();
        reloj.avanzar(Modo::kAsentar);
    }
    Preferencias& prefs() { return banco.nucleo.preferencias; }

    HogarTemporal hogar;
    RelojFalso reloj;
    BancoReproductor banco{false};
    plataforma::Procesos procesos;
    VivoVDJ vivo;
    PuenteVDJ puente{vivo, procesos, banco.nucleo.avisos};
    Modo modo{puente, banco.rep, banco.nucleo.nav, banco.nucleo.estado, banco.nucleo.preferencias};
};
#endif
