#pragma once

#include <deque>
#include <memory>

// moc of Qt 6.4 cannot parse the standard <concepts> header that <coroutine> pulls in.
#ifndef Q_MOC_RUN
#include <coroutine>
#endif

// A counting semaphore whose waiters are coroutines on the main thread, served first come, first
// served. A released turn passes straight to the oldest waiter, so a newcomer can never overtake.
//
//     const Turnos::Turno turno = co_await turnos.tomar();
//
// holds a turn until `turno` goes out of scope, however the coroutine leaves it (return, early
// return, its frame destroyed), or until turno.soltar().
class Turnos
{
    struct Estado;

public:
    explicit Turnos(int cupo);
    // Waiters still queued are never resumed; a turn held past this gives nothing back.
    ~Turnos();
    Turnos(const Turnos&) = delete;
    Turnos& operator=(const Turnos&) = delete;

    // One turn taken: given back exactly once, by soltar() or the destructor. Move-only.
    class [[nodiscard]] Turno
    {
    public:
        Turno() = default;
        Turno(Turno&& otro) noexcept = default;
        Turno& operator=(Turno&& otro) noexcept;
        Turno(const Turno&) = delete;
        Turno& operator=(const Turno&) = delete;
        ~Turno() { soltar(); }

        // Gives the turn back now; later calls, and the destructor, do nothing.
        void soltar();
        explicit operator bool() const { return m_estado != nullptr; }

    private:
        friend class Turnos;
        explicit Turno(std::shared_ptr<Estado> estado) : m_estado(std::move(estado)) {}
        // Shared so that a turn outliving its Turnos (whose owner went away) is harmless.
        std::shared_ptr<Estado> m_estado;
    };

    // Trivially destructible on purpose: GCC 12 may destroy an awaiter of a co_await twice.
    class Toma
    {
    public:
        explicit Toma(Turnos& turnos) : m_estado(turnos.m_estado.get()) {}
        bool await_ready();
        void await_suspend(std::coroutine_handle<> mango);
        Turno await_resume() const;

    private:
        Estado* m_estado;
        // Resumed with no turn: called off (anular(), or the program context ending).
        bool m_sinTurno = false;
    };

    // co_await tomar(): returns once the caller holds a turn, as a Turno; an empty one after anular(),
    // and while the program context ends (see despertarTodos()).
    Toma tomar() { return Toma(*this); }
    // For an owner that goes: every waiter is resumed now with an empty Turno, and every later
    // tomar() gets one at once, so work waiting for a turn leaves instead of waiting for ever (its
    // frame never freed). Called while the owner is still whole: the waiters run before it returns.
    void anular();
    // For the end of the program context, while the work that waits still stands: the waiters of
    // every Turnos are resumed now, those still queued with an empty Turno and those a turn was
    // already passed to with it, so none stays parked once the event loop is gone. Until the
    // context has gone (citasCerradas()), tomar() gives an empty Turno at once. Answers how many it
    // resumed.
    static int despertarTodos();
    // Gives back a turn directly. Turno does this itself; never raises the free turns above the
    // semaphore's size, so a stray call cannot create a turn.
    void soltar();

    int cupo() const;
    int libres() const;
    int esperando() const;

private:
    std::shared_ptr<Estado> m_estado;
};
