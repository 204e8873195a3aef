#pragma once

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// moc of Qt 6.4 cannot parse the standard <concepts> header that <coroutine> pulls in.
#ifndef Q_MOC_RUN
#include <coroutine>
#endif

#ifndef Q_MOC_RUN
// Resumes `mango` from the event loop, so whoever wakes it finishes first and a chain of wake-ups
// never nests. Without an application object (the process is ending) it is never resumed.
// `sosten` is kept alive until the coroutine has been resumed.
void reanudarLuego(std::coroutine_handle<> mango, std::shared_ptr<const void> sosten = nullptr);

// The one awaiter for a coroutine that parks itself until someone resumes it: ready at once when
// `listo()` says so, else `aparcar(mango)` keeps the handle wherever the waker finds it.
// Trivially destructible on purpose (its two callables must be too: lambdas capturing pointers and
// plain values): GCC 12 may destroy a co_await's awaiter twice.
template <typename Listo, typename Aparcar>
struct Aparcado
{
    Listo listo;
    Aparcar aparcar;

    bool await_ready() const { return listo(); }
    void await_suspend(std::coroutine_handle<> mango) const { aparcar(mango); }
    void await_resume() const noexcept {}
};

template <typename Listo, typename Aparcar>
Aparcado<Listo, Aparcar> aparcarSalvo(Listo listo, Aparcar aparcar)
{
    static_assert(std::is_trivially_destructible_v<Aparcado<Listo, Aparcar>>,
                  "an awaiter must be trivially destructible (GCC 12)");
    return {std::move(listo), std::move(aparcar)};
}

template <typename Aparcar>
auto aparcar(Aparcar aparcar)
{
    return aparcarSalvo([] { return false; }, std::move(aparcar));
}

// A parked coroutine that the end of the program may call off: whoever it waits for keeps the
// shared Cita and calls cumplirCita(); the program context, as it ends, calls anularCitas() before
// its objects go. The coroutine resumes once, whichever comes first, and learns which from
// citaCumplida(): called off, it leaves at once and touches nothing, so its frame ends with the
// program instead of waiting for ever. Main thread only.
struct Cita
{
    std::coroutine_handle<> mango;
    bool hecha = false;
    bool anulada = false;
};
std::shared_ptr<Cita> nuevaCita();
// co_await esperarCita(cita.get()): keep the shared_ptr in the frame across it.
inline auto esperarCita(Cita* cita)
{
    return aparcarSalvo([cita] { return cita->hecha; }, [cita](std::coroutine_handle<> mango) { cita->mango = mango; });
}
inline bool citaCumplida(const Cita& cita)
{
    return cita.hecha && !cita.anulada;
}
// The awaited thing came: resumes the coroutine now or, with `luego`, from the event loop; nothing
// when it was already resumed or called off. Before it parked, it only marks the Cita.
void cumplirCita(const std::shared_ptr<Cita>& cita, bool luego);
// Resumes it now with the answer "called off".
void anularCita(const std::shared_ptr<Cita>& cita);
// Calls off every Cita pending now. Those begun afterwards wait as usual (a caller that ignores the
// answer and parks again is not woken in a loop).
void anularCitas();
int citasPendientes();
// While closed (the program context is going), every new Cita is called off as it is made, so
// work that a called-off wait let go on cannot park again; and work that would start something
// asks citasCerradas() first.
void cerrarCitas(bool cerradas);
bool citasCerradas();

// Coroutines waiting for a moment, resumed in the order they came when it comes (each once).
// Kept apart from signals, so a waiter never depends on a queued call reaching an object that may
// be gone. `co_await` gives false when the waits were called off.
class Esperas
{
    // Trivially destructible, as every awaiter here (GCC 12). Its answer is kept in itself, in the
    // waiter's frame: the Esperas may be gone by the time a waiter runs.
    struct Espera
    {
        Esperas* esperas;
        bool anulada = false;
        bool await_ready() noexcept
        {
            anulada = esperas->m_anuladas;
            return anulada;
        }
        void await_suspend(std::coroutine_handle<> mango) { esperas->m_aparcadas.push_back({mango, &anulada}); }
        bool await_resume() const noexcept { return !anulada; }
    };
    struct Aparcada
    {
        std::coroutine_handle<> mango;
        bool* anulada;
    };

public:
    Espera operator co_await() noexcept { return {this}; }
    // Resumes every waiter now, in order; one that waits again waits for the next time.
    void despertar()
    {
        const std::vector<Aparcada> aparcadas = std::exchange(m_aparcadas, {});
        for (const Aparcada& a : aparcadas)
            a.mango.resume();
    }
    // For the owner's destructor, while the owner still stands: every waiter resumes now with
    // false and leaves without touching it, so no frame is left parked for ever; a later wait
    // gives false at once.
    void anular()
    {
        m_anuladas = true;
        for (const Aparcada& a : m_aparcadas)
            *a.anulada = true;
        despertar();
    }
    int cuantas() const { return static_cast<int>(m_aparcadas.size()); }

private:
    std::vector<Aparcada> m_aparcadas;
    bool m_anuladas = false;
};
#endif
