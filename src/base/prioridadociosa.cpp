#include "prioridadociosa.h"

#include <QThread>

#include <pthread.h>
#include <sched.h>

PrioridadOciosa::PrioridadOciosa()
{
    sched_param p{};
    if (pthread_getschedparam(pthread_self(), &m_politica, &p) == 0) {
        m_prioridad = p.sched_priority;
        m_guardada = true;
    }
    QThread::currentThread()->setPriority(QThread::IdlePriority);
}

PrioridadOciosa::~PrioridadOciosa()
{
    if (!m_guardada)
        return;
    sched_param p{};
    p.sched_priority = m_prioridad;
    pthread_setschedparam(pthread_self(), m_politica, &p);
}

bool PrioridadOciosa::activa()
{
    int politica = 0;
    sched_param p{};
    return pthread_getschedparam(pthread_self(), &politica, &p) == 0 && politica == SCHED_IDLE;
}
