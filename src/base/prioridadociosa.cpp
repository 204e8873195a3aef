/*
 * Lowers the current thread to idle priority for the lifetime of an object, which must be
 * destroyed on the thread that made it, then restores the saved scheduling. A process-wide atomic
 * decides whether the scheduler is touched; a thread-local mark is set either way, and activa()
 * consults one or the other.
 */
#include "prioridadociosa.h"

#include <QThread>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include <pthread.h>
#include <sched.h>

namespace {

std::atomic<int>& modoDelSistema()
{
    // -1 until read from the environment.
    static std::atomic<int> modo{-1};
    return modo;
}

thread_local bool t_marcada = false;

} // namespace

bool PrioridadOciosa::delSistema()
{
    int modo = modoDelSistema().load();
    if (modo < 0) {
        const char* valor = std::getenv("VRLN_PRIORIDAD_OCIOSA");
        modo = (valor && std::strcmp(valor, "marcada") == 0) ? 0 : 1;
        int esperado = -1;
        // If another thread or usarLaDelSistema() stored a value first, the exchange fails and
        // esperado receives that value, which wins.
        if (!modoDelSistema().compare_exchange_strong(esperado, modo))
            modo = esperado;
    }
    return modo == 1;
}

void PrioridadOciosa::usarLaDelSistema(bool usar)
{
    modoDelSistema().store(usar ? 1 : 0);
}

PrioridadOciosa::PrioridadOciosa()
{
    // Saving the earlier mark lets a nested object end without clearing the outer one's.
    m_marcaAnterior = std::exchange(t_marcada, true);
    if (!delSistema())
        return;
    sched_param p{};
    if (pthread_getschedparam(pthread_self(), &m_politica, &p) == 0) {
        m_prioridad = p.sched_priority;
        m_guardada = true;
    }
    QThread::currentThread()->setPriority(QThread::IdlePriority);
}

PrioridadOciosa::~PrioridadOciosa()
{
    t_marcada = m_marcaAnterior;
    if (!m_guardada)
        return;
    sched_param p{};
    p.sched_priority = m_prioridad;
    pthread_setschedparam(pthread_self(), m_politica, &p);
}

bool PrioridadOciosa::activa()
{
    if (!delSistema())
        return t_marcada;
    int politica = 0;
    sched_param p{};
    return pthread_getschedparam(pthread_self(), &politica, &p) == 0 && politica == SCHED_IDLE;
}
