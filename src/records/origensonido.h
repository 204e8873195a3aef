#pragma once

#include "records/playlistvireluna.h"
#include "records/seccion.h"

#include <QString>

#include <optional>

// A place of the main window: where the playing music came from, or where the member is.
struct OrigenSonido
{
    std::optional<Seccion> seccion;
    std::optional<PlaylistVireluna> playlist;
    QString nombre;

    friend bool operator==(const OrigenSonido&, const OrigenSonido&) = default;
};
