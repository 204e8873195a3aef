/*
 * Numbers a playlist's items, hashes playlists and reads colours from text.
 */
#include "records/playlistvireluna.h"

#include "base/recortar.h"

#include <QHashFunctions>

std::optional<qint64> PlaylistVireluna::numero(qsizetype i) const
{
    if (!nueva)
        return i + 1;
    if (!ranking || i < 0 || i >= temas.size())
        return std::nullopt;
    return temas.at(i).id;
}

size_t qHash(const PlaylistVireluna& pl, size_t semilla)
{
    // Equality looks at `id` alone, so hashing any other field would give equal playlists
    // different hashes.
    return qHash(pl.id, semilla);
}

std::optional<QColor> colorHex(const QString& texto)
{
    QString limpio = recortarEspacios(texto);
    limpio.remove(u'#');
    if (limpio.size() != 6)
        return std::nullopt;
    // toUInt would also take a sign or a "0x"; only the six digits count.
    for (const QChar c : std::as_const(limpio)) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return std::nullopt;
    }
    // "#FF8000" arrives here as "FF8000"; the shifts and masks split it into 255, 128 and 0.
    const uint v = limpio.toUInt(nullptr, 16);
    return QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}
