#pragma once

// What karaoke mode's tests share: the requests' bench (clock, core, a signed-in account, the main
// player over fake media with every track on disk, the catalogue and the requests model), the
// house play queue over canned resolutions, the system's voice replaced by a fake, and the mode
// built last, as the program builds it. Build it inside the test's temporary home.

#include "../home/resoluciones_falsas.h"
#include "../requests/banco_peticiones.h"
#include "app/servicio.h"
#include "home/cola.h"
#include "karaoke/modokaraoke.h"
#include "support/calma.h"
#include "support/plazos.h"
#include "support/voz_falsa.h"

#include <QCoreApplication>
#include <QTest>

#ifndef Q_MOC_RUN
struct BancoKaraoke
{
    BancoKaraoke() { b.vecinos.todoEnDisco = true; }
    BancoKaraoke(const BancoKaraoke&) = delete;
    BancoKaraoke& operator=(const BancoKaraoke&) = delete;

    VozFalsa voz;
    BancoPeticiones b;
    ResolucionesFalsas res;
    Cola cola{b.rep, b.nucleo.avisos, res};
    bool unida = (b.rep.cola.conectar(&cola), true);
    ModoKaraoke modo{b.rep, b.pet, b.nucleo.preferencias, b.nucleo.avisos, b.cat, cola};

    // The sounding platform player.
    MedioFalso& medio() { return static_cast<MedioFalso&>(b.rep.av()); }
};
#endif

namespace prueba {

// A karaoke track (its genre says so) or a plain one, named by `id`.
inline Tema temaKaraoke(const QString& id, bool karaoke = true)
{
    Tema t;
    t.id = id;
    t.titulo = id.toUpper();
    t.artista = QStringLiteral("Artista");
    if (karaoke)
        t.genero = QStringLiteral("Karaoke");
    return t;
}

// Lets queued reactions run and the service's answers arrive and be applied.
// `retenidas`: requests the fake service holds on purpose, each keeping its turn until released.
inline void asentarKaraoke(int retenidas = 0)
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    if (!prueba::calma(4 - retenidas))
        qWarning("una petición al servicio sigue sin respuesta");
}

// Each test function's fresh start, as prueba::nuevaNoche does for the requests alone.
inline bool nuevaNocheKaraoke(ServicioFalso& servicio, std::unique_ptr<HogarTemporal>& hogar,
                              std::unique_ptr<ServicioPeticionesFalso>& web, std::unique_ptr<BancoKaraoke>& banco)
{
    hogar = std::make_unique<HogarTemporal>();
    web = std::make_unique<ServicioPeticionesFalso>(servicio);
    web->seguirMarcas = true;
    servicio.olvidarRecibidas();
    FrenoServidor::shared().reiniciar();
    banco = std::make_unique<BancoKaraoke>();
    return QTest::qWaitFor([&banco] { return banco->b.cuenta.dentro(); }, prueba::kPlazoCuelgue);
}

} // namespace prueba
