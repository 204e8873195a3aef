#pragma once

// moc of Qt 6.4 cannot parse the standard <concepts> header that <coroutine> pulls in.
#ifndef Q_MOC_RUN
#include <coroutine>
#endif
#include <deque>
#include <memory>

// A counting semaphore whose waiters are coroutines on the main thread, served first come, first
// served. A released turn passes straight to the oldest waiter, so a newcomer can never overtake.
class Turnos
{
    struct Espera
    {
        std::coroutine_handle<> mango;
        bool concedida = false;
        bool reanudada = false;
        bool abandonada = false;
    };

public:
    explicit Turnos(int cupo);
    Turnos(const Turnos&) = delete;
    Turnos& operator=(const Turnos&) = delete;

    class Toma
    {
    public:
        explicit Toma(Turnos& turnos) : m_turnos(turnos) {}
        Toma(Toma&&) = default;
        Toma& operator=(Toma&&) = delete;
        ~Toma();

        bool await_ready();
        void await_suspend(std::coroutine_handle<> mango);
        void await_resume();

    private:
        Turnos& m_turnos;
        std::shared_ptr<Espera> m_espera;
    };

    // `auto toma = tomar(); co_await toma;` returns once the caller holds a turn (keep the awaiter
    // named: GCC 12 may destroy a temporary one twice). Each turn taken is given back exactly once
    // with soltar().
    Toma tomar() { return Toma(*this); }
    void soltar();

    int libres() const { return m_libres; }
    int esperando() const { return static_cast<int>(m_fila.size()); }

private:
    int m_libres;
    std::deque<std::shared_ptr<Espera>> m_fila;
};
