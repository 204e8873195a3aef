#pragma once

#include <type_traits>
#include <utility>

// Background work that should yield to the program runs at the system's idle priority. On Linux only
// QThread::IdlePriority changes anything (SCHED_IDLE); Low and Lowest leave a thread where it was. Qt
// cannot take a thread back out of SCHED_IDLE (asking for NormalPriority afterwards keeps it idle),
// so the scheduling the thread had is saved and put back exactly: a pool thread returns to its pool
// as it came. Threads started meanwhile inherit the idle priority.
class PrioridadOciosa
{
public:
    PrioridadOciosa();
    ~PrioridadOciosa();
    PrioridadOciosa(const PrioridadOciosa&) = delete;
    PrioridadOciosa& operator=(const PrioridadOciosa&) = delete;

    // Whether the calling thread runs at idle priority now.
    static bool activa();

private:
    int m_politica = 0;
    int m_prioridad = 0;
    bool m_guardada = false;
};

// Runs `trabajo` on this thread at idle priority and answers what it answers.
template <typename F>
std::invoke_result_t<F> conPrioridadOciosa(F&& trabajo)
{
    const PrioridadOciosa ociosa;
    return std::forward<F>(trabajo)();
}
