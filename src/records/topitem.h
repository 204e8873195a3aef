#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

// A chart or playlist item before it is matched to a track: only its title and artist count for the
// match. `id` identifies it within its list (a chart position from 1, a service id, or 0).
struct TopItem
{
    qint64 id = 0;
    QString titulo;
    QString artista;
    std::optional<QString> portada;

    friend bool operator==(const TopItem&, const TopItem&) = default;
};

size_t qHash(const TopItem& item, size_t semilla = 0);

Q_DECLARE_METATYPE(TopItem)
