/*
 * Runs state writes one by one on a single-thread pool, driven by a coroutine that loops while new
 * requests arrive. Requests made during a write only set a flag, so three of them cost one more
 * write. Waiters wake when the loop ends.
 */
#include "base/escritorenfondo.h"

#include <QCoroFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

EscritorEnFondo::EscritorEnFondo(std::function<Escritura()> instantanea, QObject* parent)
    : QObject(parent), m_instantanea(std::move(instantanea))
{
    m_hilo.setMaxThreadCount(1);
}

EscritorEnFondo::~EscritorEnFondo()
{
    m_hilo.waitForDone();
}

void EscritorEnFondo::guardar()
{
    if (m_guardando) {
        m_otraVez = true;
        return;
    }
    m_guardando = true;
    escribir();
}

QCoro::Task<> EscritorEnFondo::escribir()
{
    QPointer<EscritorEnFondo> yo(this);
    do {
        // Cleared before the snapshot is taken, so a request arriving during the write sets it
        // again and is not lost.
        m_otraVez = false;
        QFuture<QString> escritura = QtConcurrent::run(&m_hilo, m_instantanea());
        const QString motivo = co_await escritura;
        if (!yo)
            co_return;
        if (!motivo.isEmpty())
            Q_EMIT fallo(motivo);
    } while (m_otraVez);
    m_guardando = false;
    Q_EMIT guardado();
    m_espera.despertar();
}

QCoro::Task<> EscritorEnFondo::esperar()
{
    while (m_guardando)
        co_await m_espera;
}

void EscritorEnFondo::terminar()
{
    m_hilo.waitForDone();
    const QString motivo = m_instantanea()();
    if (!motivo.isEmpty())
        Q_EMIT fallo(motivo);
}
