#pragma once

#include "app/cuenta.h"

#include <QJsonValue>
#include <QString>

#include <optional>

// How the staff screens read the reply to an action (an answer, a mark, a publish): it worked when
// the service answered 2xx without an "error". Otherwise the note to show: the service's "error",
// else the console's line for the status.
namespace adm {

std::optional<QString> falloDeAccion(const Cuenta::Resultado& r);
// A staff flag: the JSON true or exactly the number 1.
bool bandera(const QJsonValue& valor);

} // namespace adm
