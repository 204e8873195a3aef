/*
 * Sends each line to the installed destination, or holds it in memory until the first one is set.
 * All of it shares one locked state, because destinations may be set and early lines taken from
 * any thread.
 */
#include "anotar.h"

#include "reloj.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QThread>

namespace {
struct EstadoAnotar
{
    QMutex cerrojo;
    std::function<void(const QString&)> destino;
    // No destination was ever set: lines are kept for the action log.
    bool guardando = true;
    QList<AnotacionTemprana> tempranas;
    qint64 perdidas = 0;
};

EstadoAnotar& estadoAnotar()
{
    static EstadoAnotar e;
    return e;
}
} // namespace

void anotar(const QString& texto)
{
    // The log is written on the main thread, in the order of the calls; background work hops there.
    auto* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(app, [texto] { anotar(texto); }, Qt::QueuedConnection);
        return;
    }
    EstadoAnotar& e = estadoAnotar();
    QMutexLocker cerrojo(&e.cerrojo);
    if (e.destino) {
        // Copied so that it can be called with the lock released: the mutex is not recursive, and
        // a destination that logs would otherwise block itself.
        const auto destino = e.destino;
        cerrojo.unlock();
        destino(texto);
        return;
    }
    if (!e.guardando)
        return;
    // One place stays free for the note about lost lines: of 250 early lines, 199 are kept and 51
    // counted.
    if (e.tempranas.size() < kTempranasMaximo - 1)
        e.tempranas.append({Reloj::actual().ahora(), texto});
    else
        ++e.perdidas;
}

void fijarDestinoAnotar(std::function<void(const QString&)> nuevo)
{
    EstadoAnotar& e = estadoAnotar();
    QMutexLocker cerrojo(&e.cerrojo);
    e.destino = std::move(nuevo);
    // Stays false when the destination is removed later, so lines logged after that are dropped,
    // not kept.
    if (e.destino)
        e.guardando = false;
}

QList<AnotacionTemprana> tomarAnotacionesTempranas()
{
    EstadoAnotar& e = estadoAnotar();
    QMutexLocker cerrojo(&e.cerrojo);
    QList<AnotacionTemprana> r = std::exchange(e.tempranas, {});
    if (e.perdidas > 0)
        r.append({Reloj::actual().ahora(), QStringLiteral("(%1 líneas más de antes de abrir este registro se perdieron)").arg(e.perdidas)});
    e.perdidas = 0;
    return r;
}
