#include "turnos.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>

Turnos::Turnos(int cupo) : m_libres(cupo) {}

void Turnos::soltar()
{
    while (!m_fila.empty()) {
        auto espera = m_fila.front();
        m_fila.pop_front();
        if (espera->abandonada)
            continue;
        espera->concedida = true;
        // Resumed from the event loop, not from inside soltar(), so the caller that gives the turn
        // back finishes first and a long chain of hand-overs never nests.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [espera] {
                if (!espera->abandonada)
                    espera->mango.resume();
            },
            Qt::QueuedConnection);
        return;
    }
    ++m_libres;
}

bool Turnos::Toma::await_ready()
{
    if (m_turnos.m_libres > 0) {
        --m_turnos.m_libres;
        return true;
    }
    return false;
}

void Turnos::Toma::await_suspend(std::coroutine_handle<> mango)
{
    m_espera = std::make_shared<Espera>();
    m_espera->mango = mango;
    m_turnos.m_fila.push_back(m_espera);
}

void Turnos::Toma::await_resume()
{
    if (m_espera)
        m_espera->reanudada = true;
}

Turnos::Toma::~Toma()
{
    // The awaiting coroutine was destroyed while it waited: leave the queue, or hand on a turn
    // that was granted to it but never used.
    if (!m_espera || m_espera->reanudada)
        return;
    m_espera->abandonada = true;
    auto& fila = m_turnos.m_fila;
    const auto it = std::find(fila.begin(), fila.end(), m_espera);
    if (it != fila.end())
        fila.erase(it);
    else if (m_espera->concedida)
        m_turnos.soltar();
}
