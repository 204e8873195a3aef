#pragma once

#include <QObject>
#include <QTimer>

#include <utility>

// Runs `hacer` on the next turn of the event loop, once however often it is asked before then.
// `pendiente` is the caller's own flag, a member of `dueno`, which the work clears as it starts: a
// direct call meanwhile leaves the queued turn nothing to do.
template <typename F>
void pedirLuego(QObject* dueno, bool& pendiente, F hacer)
{
    if (std::exchange(pendiente, true))
        return;
    QTimer::singleShot(0, dueno, [&pendiente, hacer = std::move(hacer)] {
        if (pendiente)
            hacer();
    });
}
