#include "anotar.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace {
std::function<void(const QString&)>& destino()
{
    static std::function<void(const QString&)> d;
    return d;
}
}

void anotar(const QString& texto)
{
    // The log is written on the main thread, in the order of the calls; background work hops there.
    auto* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(app, [texto] { anotar(texto); }, Qt::QueuedConnection);
        return;
    }
    if (destino())
        destino()(texto);
}

void fijarDestinoAnotar(std::function<void(const QString&)> nuevo)
{
    destino() = std::move(nuevo);
}
