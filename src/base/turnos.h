#pragma once

#include <deque>

// moc of Qt 6.4 cannot parse the standard <concepts> header that <coroutine> pulls in.
#ifndef Q_MOC_RUN
#include <coroutine>
#endif

// A counting semaphore whose waiters are coroutines on the main thread, served first come, first
// served. A released turn passes straight to the oldest waiter, so a newcomer can never overtake.
class Turnos
{
public:
    explicit Turnos(int cupo);
    Turnos(const Turnos&) = delete;
    Turnos& operator=(const Turnos&) = delete;

    // Trivially destructible on purpose: GCC 12 may destroy an awaiter of a co_await twice.
    class Toma
    {
    public:
        explicit Toma(Turnos& turnos) : m_turnos(&turnos) {}
        bool await_ready();
        void await_suspend(std::coroutine_handle<> mango);
        void await_resume() const noexcept {}

    private:
        Turnos* m_turnos;
    };

    // co_await tomar(): returns once the caller holds a turn. Each turn taken is given back exactly
    // once with soltar().
    Toma tomar() { return Toma(*this); }
    void soltar();

    int libres() const { return m_libres; }
    int esperando() const { return static_cast<int>(m_fila.size()); }

private:
    int m_libres;
    std::deque<std::coroutine_handle<>> m_fila;
};
