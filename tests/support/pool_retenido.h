#pragma once

#include "base/enfondo.h"

#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

namespace prueba {

// Every worker of the program's background pool held busy until `soltar()` (or the end of the scope): work the
// program hands the pool meanwhile waits in its queue, so a test can act while it is surely in flight.
class PoolRetenido
{
public:
    PoolRetenido() : m_hilos(enFondo().maxThreadCount())
    {
        for (int i = 0; i < m_hilos; ++i) {
            enFondo().start([this] {
                m_ocupados.release();
                m_soltar.acquire();
                m_fuera.release();
            });
        }
        m_listo = m_ocupados.tryAcquire(m_hilos, 5000);
    }
    // Once every worker has let go: a worker still leaving would touch semaphores already gone.
    ~PoolRetenido()
    {
        soltar();
        m_fuera.tryAcquire(m_hilos, 10000);
    }
    PoolRetenido(const PoolRetenido&) = delete;
    PoolRetenido& operator=(const PoolRetenido&) = delete;

    // Whether every worker was taken.
    bool listo() const { return m_listo; }
    void soltar()
    {
        if (std::exchange(m_suelto, true))
            return;
        m_soltar.release(m_hilos);
    }

private:
    const int m_hilos;
    QSemaphore m_ocupados;
    QSemaphore m_soltar;
    QSemaphore m_fuera;
    bool m_listo = false;
    bool m_suelto = false;
};

} // namespace prueba
