#pragma once

#include "app/servicio.h"
#include "base/enfondo.h"
#include "support/plazos.h"
#include "support/reloj_falso.h"
#include "support/servicio_falso.h"

#include <QDeadlineTimer>
#include <QTest>
#include <QThreadPool>

namespace prueba {

// The program's work under way has ended: every request to the service has its answer (its turn is
// back; `libres` counts the turns a test holds on purpose out), the background pool is idle, and
// what they posted has run. Work that ends may start more, so it goes on until a pass finds nothing
// new. Bounded only against a hang; answers whether it got there.
inline bool calma(int libres = 4)
{
    const QDeadlineTimer limite(kPlazoCuelgue);
    const auto quieto = [libres] {
        return TurnosServidor::shared().libres() == libres && enFondo().activeThreadCount() == 0;
    };
    while (QTest::qWaitFor(quieto, static_cast<int>(limite.remainingTime()))) {
        RelojFalso::procesarHastaCalma();
        if (quieto())
            return true;
    }
    return false;
}

// For a test's end: every reply the fake holds goes out, also any it takes meanwhile, and the work
// they wake ends (see calma()), so nothing is left parked when the test's objects go.
inline bool soltarYCalmar(ServicioFalso& servicio)
{
    const QDeadlineTimer limite(kPlazoCuelgue);
    const auto quieto = [&servicio] {
        servicio.soltarRetenidas();
        return TurnosServidor::shared().libres() == 4 && enFondo().activeThreadCount() == 0;
    };
    while (QTest::qWaitFor(quieto, static_cast<int>(limite.remainingTime()))) {
        RelojFalso::procesarHastaCalma();
        if (quieto())
            return true;
    }
    return false;
}

} // namespace prueba
