#include "base/enfondo.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <atomic>

namespace {

Q_GLOBAL_STATIC(QThreadPool, s_fondo)

// Whether the application object now alive waits for the pool at its end.
std::atomic_bool s_esperaAnotada{false};

void esperarFondo()
{
    s_esperaAnotada = false;
    if (s_fondo.exists())
        s_fondo->waitForDone();
}

} // namespace

QThreadPool& enFondo()
{
    if (QCoreApplication::instance() && !s_esperaAnotada.exchange(true))
        qAddPostRoutine(esperarFondo);
    return *s_fondo;
}
