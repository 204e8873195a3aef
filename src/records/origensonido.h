#pragma once

#include "records/seccion.h"

#include <QString>

#include <optional>

// A house playlist of the service, as far as navigation needs it; equal when the ids are.
struct PlaylistVireluna
{
    QString id;
    QString titulo;

    friend bool operator==(const PlaylistVireluna& a, const PlaylistVireluna& b) { return a.id == b.id; }
};

// A place of the main window: where the playing music came from, or where the member is.
struct OrigenSonido
{
    std::optional<Seccion> seccion;
    std::optional<PlaylistVireluna> playlist;
    QString nombre;

    friend bool operator==(const OrigenSonido&, const OrigenSonido&) = default;
};
