#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

#include <utility>

// Runs `hacer` once `futuro` has finished: at once when it already has, else from the event loop of
// `contexto`'s thread when it does; never once `contexto` is gone. For what a screen shows of work
// started ahead on another thread, so that building the screen never waits for that work.
template <class T, class F>
void alTerminar(const QFuture<T>& futuro, QObject* contexto, F hacer)
{
    if (futuro.isFinished()) {
        hacer();
        return;
    }
    auto* vigia = new QFutureWatcher<T>(contexto);
    QObject::connect(vigia, &QFutureWatcherBase::finished, contexto, [vigia, hacer = std::move(hacer)]() mutable {
        vigia->deleteLater();
        hacer();
    });
    vigia->setFuture(futuro);
}
