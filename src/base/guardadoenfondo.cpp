/*
 * Writes snapshots one at a time on a single-thread pool, with a coroutine that repeats while
 * requests came in during the last write. A separate flag marks state that no snapshot has taken
 * yet, which tells the quit whether anything is left to write.
 */
#include "base/guardadoenfondo.h"

#include <QCoroFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

GuardadoEnFondo::GuardadoEnFondo(std::function<Escritura()> foto, QObject* parent)
    : QObject(parent), m_foto(std::move(foto))
{
    m_escritor.setMaxThreadCount(1);
}

GuardadoEnFondo::~GuardadoEnFondo()
{
    m_escritor.waitForDone();
}

void GuardadoEnFondo::guardar()
{
    m_pendiente = true;
    if (m_guardando) {
        m_otraVez = true;
        return;
    }
    m_guardando = true;
    correr();
}

QCoro::Task<> GuardadoEnFondo::correr()
{
    QPointer<GuardadoEnFondo> yo(this);
    do {
        m_otraVez = false;
        m_pendiente = false;
        // The future is held in a local: GCC 12 destroys temporaries of a co_await expression too early.
        QFuture<void> escritura = QtConcurrent::run(&m_escritor, m_foto());
        co_await escritura;
        // The owner may be destroyed during the wait; after that no member can be touched.
        if (!yo)
            co_return;
        Q_EMIT guardado();
    } while (m_otraVez);
    m_guardando = false;
    m_fin.despertar();
}

QCoro::Task<> GuardadoEnFondo::esperar()
{
    while (m_guardando)
        co_await m_fin;
}

void GuardadoEnFondo::terminar()
{
    m_escritor.waitForDone();
    if (!m_pendiente)
        return;
    m_pendiente = false;
    // Stops the coroutine, should it still resume, from repeating the write made here.
    m_otraVez = false;
    m_foto()();
}
