#pragma once

#include "app/cuenta.h"
#include "app/llavero.h"
#include "banco_vdj.h"
#include "catalogue/descargas.h"
#include "install/pluginvdj.h"
#include "nucleo_prueba.h"
#include "secretos_memoria.h"
#include "support/plazos.h"

#include <QTest>
#include <QWindow>

#include <memory>

#ifndef Q_MOC_RUN
// The two plugin managers as the plugins' part builds them: over the bridge with the fake plugin
// (BancoVDJ, VirtualDJ not running until the test says), a session (signed out unless told) and a
// main window the test shows or hides. Build it inside the test's temporary home, after its fake
// clock.
struct BancoPlugins
{
    explicit BancoPlugins(bool dentro = false)
    {
        if (dentro)
            secretos.poner(Llavero::servicio(), Llavero::cuenta(), "{\"access_token\":\"e30.e30.x\"}");
        cuenta = std::make_unique<Cuenta>();
        leida = QTest::qWaitFor([this] { return cuenta->leida(); }, prueba::kPlazoCuelgue);
        descargas = std::make_unique<Descargas>(nucleo.avisos);
        plugins = std::make_unique<PluginsVDJ>(PluginVDJ::Entorno{*vdj.puente, *cuenta, nucleo.estado,
                                                                  nucleo.preferencias, [this] { return ventana.get(); },
                                                                  *descargas, [this] { ++carpetasPorDefecto; }});
    }
    ~BancoPlugins()
    {
        plugins.reset();
        descargas.reset();
        ventana.reset();
        cuenta.reset();
    }
    BancoPlugins(const BancoPlugins&) = delete;
    BancoPlugins& operator=(const BancoPlugins&) = delete;

    PluginVDJ& palcoral() { return plugins->palcoral; }
    PluginVDJ& zenobra() { return plugins->zenobra; }

    NucleoPrueba nucleo;
    SecretosMemoria secretos;
    BancoVDJ vdj;
    std::unique_ptr<Cuenta> cuenta;
    std::unique_ptr<QWindow> ventana = std::make_unique<QWindow>();
    std::unique_ptr<Descargas> descargas;
    std::unique_ptr<PluginsVDJ> plugins;
    // Times the default browser folders were asked for.
    int carpetasPorDefecto = 0;
    // The stored session has been read.
    bool leida = false;
};
#endif
