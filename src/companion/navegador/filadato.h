#pragma once

#include "records/tema.h"

#include <QList>
#include <QString>

#include <optional>

// One row of the companion's central list: a song with the versions the pool grouped under it, or
// one track. The id is the track's key, or "playlist id|position" for a house playlist item (whose
// track is absent until the house queue finds it).
struct FilaDato
{
    QString id;
    std::optional<Tema> tema;
    QString titulo;
    QString artista;
    QList<Tema> versiones;

    // A row of one track.
    static FilaDato de(const Tema& t) { return FilaDato{t.clave(), t, t.titulo, t.artista, {}}; }

    friend bool operator==(const FilaDato&, const FilaDato&) = default;
};

size_t qHash(const FilaDato& fila, size_t semilla = 0);
