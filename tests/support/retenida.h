#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <memory>
#include <utility>
#include <vector>

#ifndef Q_MOC_RUN
#include <coroutine>

// A call a fake holds until the test answers it. Resumed once, by whichever comes first: the answer,
// from the event loop so whoever answers finishes first, or the fake going, at once, so no frame
// outlives it (then `ida` is set and the call must not touch the fake).
struct Retenida
{
    bool respondida = false;
    bool reanudada = false;
    bool ida = false;
    std::coroutine_handle<> espera;

    void reanudar()
    {
        if (!espera || reanudada)
            return;
        reanudada = true;
        espera.resume();
    }
};

inline void responderLuego(const std::shared_ptr<Retenida>& r)
{
    r->respondida = true;
    if (r->espera && QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), [r] { r->reanudar(); }, Qt::QueuedConnection);
}

// For the fake's destructor: every call still waiting is resumed now, marked as left by the fake.
template <typename T>
void reanudarAlIrse(std::vector<std::shared_ptr<T>>& retenidas)
{
    const std::vector<std::shared_ptr<T>> todas = std::exchange(retenidas, {});
    for (const auto& r : todas) {
        r->ida = true;
        r->respondida = true;
        r->reanudar();
    }
}
#endif
