/*
 * Groups wheel events into bursts. girar moves the control and starts a wait; when that wait is
 * over, terminar runs only if no later event or end has raised the counter, and it reports the end
 * once.
 */
#include "console/vistas/rueda.h"

#include "base/reloj.h"

#include <QCoroTask>
#include <QWheelEvent>

#include <chrono>

namespace {

// Parameters are taken by value so that they live in the coroutine across the wait.
QCoro::Task<> tras(std::chrono::milliseconds espera, QPointer<QObject> dueno, std::function<void()> hacer)
{
    const bool cumplida = co_await Reloj::actual().esperar(espera);
    if (!cumplida)
        co_return;
    if (dueno)
        hacer();
}

} // namespace

Rueda::Rueda(Mover mover, Fin fin, QObject* parent) : QObject(parent), m_mover(std::move(mover)), m_fin(std::move(fin))
{
}

Rueda::~Rueda()
{
    terminar();
}

double Rueda::paso(const QWheelEvent& evento)
{
    if (!evento.pixelDelta().isNull())
        return evento.pixelDelta().y() * 0.0025;
    return evento.angleDelta().y() / 120.0 * 0.02;
}

void Rueda::girar(double paso)
{
    m_rafaga = true;
    if (paso != 0 && m_mover)
        m_mover(paso);
    esperarFin(++m_vuelta);
}

void Rueda::terminar()
{
    if (!m_rafaga)
        return;
    m_rafaga = false;
    // Makes the waits already started stale, so none of them can cut short a burst that begins
    // right after this one.
    ++m_vuelta;
    if (m_fin)
        m_fin();
}

void Rueda::esperarFin(quint64 vuelta)
{
    tras(std::chrono::milliseconds(esperaFinMs), this, [this, vuelta] {
        if (vuelta == m_vuelta)
            terminar();
    });
}
