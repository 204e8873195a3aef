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

    // Whether the idle priority reaches the system's scheduler. The test suite turns it off
    // (VRLN_PRIORIDAD_OCIOSA=marcada): SCHED_IDLE work gets no processor at all while every processor
    // is busy, so a test waiting for it would wait on how busy the machine is. The work is still
    // marked on its thread, and activa() answers from the mark. Tests of the scheduling itself turn
    // it back on.
    static bool delSistema();
    static void usarLaDelSistema(bool usar);

private:
    int m_politica = 0;
    int m_prioridad = 0;
    bool m_guardada = false;
    bool m_marcaAnterior = false;
};

// Runs `trabajo` on this thread at idle priority and answers what it answers.
template <typename F>
std::invoke_result_t<F> conPrioridadOciosa(F&& trabajo)
{
    const PrioridadOciosa ociosa;
    return std::forward<F>(trabajo)();
}
