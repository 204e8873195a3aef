#include "turnos.h"

#include "esperas.h"

#include <utility>

struct Turnos::Estado : std::enable_shared_from_this<Turnos::Estado>
{
    int cupo;
    int libres;
    bool vivo = true;
    bool anulado = false;
    std::deque<std::coroutine_handle<>> fila;

    void soltar()
    {
        if (!vivo)
            return;
        if (fila.empty()) {
            if (libres < cupo)
                ++libres;
            return;
        }
        const std::coroutine_handle<> siguiente = fila.front();
        fila.pop_front();
        // The turn passes straight to the oldest waiter, resumed from the event loop, not from inside
        // soltar(), so the caller that gives the turn back finishes first and a long chain of
        // hand-overs never nests. The state travels along, so the turn stays valid even when its
        // Turnos goes away meanwhile.
        reanudarLuego(siguiente, shared_from_this());
    }
};

Turnos::Turnos(int cupo) : m_estado(std::make_shared<Estado>())
{
    m_estado->cupo = cupo;
    m_estado->libres = cupo;
}

Turnos::~Turnos()
{
    m_estado->vivo = false;
    m_estado->fila.clear();
}

void Turnos::soltar()
{
    m_estado->soltar();
}

void Turnos::anular()
{
    m_estado->anulado = true;
    const std::deque<std::coroutine_handle<>> fila = std::exchange(m_estado->fila, {});
    for (const std::coroutine_handle<> mango : fila)
        mango.resume();
}

int Turnos::cupo() const
{
    return m_estado->cupo;
}

int Turnos::libres() const
{
    return m_estado->libres;
}

int Turnos::esperando() const
{
    return static_cast<int>(m_estado->fila.size());
}

Turnos::Turno& Turnos::Turno::operator=(Turno&& otro) noexcept
{
    if (this != &otro) {
        soltar();
        m_estado = std::move(otro.m_estado);
    }
    return *this;
}

void Turnos::Turno::soltar()
{
    if (const auto estado = std::exchange(m_estado, nullptr))
        estado->soltar();
}

bool Turnos::Toma::await_ready()
{
    if (m_estado->anulado)
        return true;
    if (m_estado->libres > 0) {
        --m_estado->libres;
        return true;
    }
    return false;
}

void Turnos::Toma::await_suspend(std::coroutine_handle<> mango)
{
    m_estado->fila.push_back(mango);
}

Turnos::Turno Turnos::Toma::await_resume() const
{
    if (m_estado->anulado)
        return Turno();
    return Turno(m_estado->shared_from_this());
}
