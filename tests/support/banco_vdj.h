#pragma once

#include "app/avisos.h"
#include "platform/procesos.h"
#include "plugin_vdj_falso.h"
#include "support/plazos.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vivovdj.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

#include <memory>

#ifndef Q_MOC_RUN
// VirtualDJ as the bridge sees it in tests: a process table where the test says when VirtualDJ runs
// (the real one is never read), the fake plugin listening on the local bridge, and the bridge over
// both. Build it inside the test's temporary home, after its fake clock.
class BancoVDJ
{
public:
    BancoVDJ()
    {
        procesos.simular(PuenteVDJ::bundle, false);
        escucha = plugin.escuchar();
        puente = std::make_unique<PuenteVDJ>(vivo, procesos, avisos);
    }
    BancoVDJ(const BancoVDJ&) = delete;
    BancoVDJ& operator=(const BancoVDJ&) = delete;

    // Lets queued work run and waits (with a bound) until no request of the bridge is in flight: the
    // requests still in flight when the wait ended.
    int asentar()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QDeadlineTimer limite(prueba::kPlazoCuelgue);
        while (puente->peticionesEnCurso() > 0 && !limite.hasExpired())
            QTest::qWait(1);
        const int quedan = puente->peticionesEnCurso();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return quedan;
    }

    // VirtualDJ quits with the plugin back to normal answers, and what that queued runs; `soltar`
    // also closes connections the plugin was holding unanswered.
    void cerrarVDJ(bool soltar)
    {
        plugin.fijarModo(PluginVDJFalso::Modo::normal);
        if (soltar)
            plugin.soltar();
        procesos.simular(PuenteVDJ::bundle, false);
        QCoreApplication::processEvents();
    }

    Avisos avisos;
    plataforma::Procesos procesos;
    VivoVDJ vivo;
    PluginVDJFalso plugin;
    // Whether the plugin could listen and write its discovery file.
    bool escucha = false;
    std::unique_ptr<PuenteVDJ> puente;
};
#endif
