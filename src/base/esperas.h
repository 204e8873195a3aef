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

// Coroutines waiting for a moment, resumed in the order they came when it comes (each once).
// Kept apart from signals, so a waiter never depends on a queued call reaching an object that may
// be gone.
class Esperas
{
public:
    auto operator co_await() noexcept
    {
        return aparcar([this](std::coroutine_handle<> mango) { m_mangos.push_back(mango); });
    }
    // Resumes every waiter now, in order; one that waits again waits for the next time.
    void despertar()
    {
        const std::vector<std::coroutine_handle<>> mangos = std::exchange(m_mangos, {});
        for (const auto mango : mangos)
            mango.resume();
    }
    int cuantas() const { return static_cast<int>(m_mangos.size()); }

private:
    std::vector<std::coroutine_handle<>> m_mangos;
};
#endif
