#include "turnos.h"

#include <QCoreApplication>
#include <QMetaObject>

Turnos::Turnos(int cupo) : m_libres(cupo) {}

void Turnos::soltar()
{
    if (m_fila.empty()) {
        ++m_libres;
        return;
    }
    // While the process ends there is no event loop left to resume anyone on.
    if (!QCoreApplication::instance())
        return;
    const std::coroutine_handle<> siguiente = m_fila.front();
    m_fila.pop_front();
    // Resumed from the event loop, not from inside soltar(), so the caller that gives the turn back
    // finishes first and a long chain of hand-overs never nests.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [siguiente] { siguiente.resume(); }, Qt::QueuedConnection);
}

bool Turnos::Toma::await_ready()
{
    if (m_turnos->m_libres > 0) {
        --m_turnos->m_libres;
        return true;
    }
    return false;
}

void Turnos::Toma::await_suspend(std::coroutine_handle<> mango)
{
    m_turnos->m_fila.push_back(mango);
}
