#pragma once

#include <QDateTime>

#include <optional>

// The instant a number of seconds since 1970 (UTC) names, as the service sends its times; nothing
// for a number past what a date can hold.
inline std::optional<QDateTime> fechaDeSegundos(qint64 segundos)
{
    const QDateTime f = QDateTime::fromSecsSinceEpoch(segundos, Qt::UTC);
    return f.isValid() ? std::optional<QDateTime>(f) : std::nullopt;
}
