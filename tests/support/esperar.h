#pragma once

#include "support/plazos.h"

#include <QCoroTask>
#include <QDeadlineTimer>
#include <QTest>

#include <memory>
#include <optional>

namespace prueba {

// Runs the event loop until the task ends or the bound passes. The result is nothing when the
// bound passed first (the task is then left running, detached). The bound is only against a hang.
template <typename T>
std::optional<T> terminar(QCoro::Task<T>&& tarea, int ms = kPlazoCuelgue)
{
    auto resultado = std::make_shared<std::optional<T>>();
    auto hecho = std::make_shared<bool>(false);
    auto seguir = tarea.then([resultado, hecho](T valor) {
        *resultado = std::move(valor);
        *hecho = true;
    });
    QDeadlineTimer limite(ms);
    while (!*hecho && !limite.hasExpired())
        QTest::qWait(5);
    return *resultado;
}

inline bool terminar(QCoro::Task<>&& tarea, int ms = kPlazoCuelgue)
{
    auto hecho = std::make_shared<bool>(false);
    auto seguir = tarea.then([hecho] { *hecho = true; });
    QDeadlineTimer limite(ms);
    while (!*hecho && !limite.hasExpired())
        QTest::qWait(5);
    return *hecho;
}

} // namespace prueba
