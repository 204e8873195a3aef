#pragma once

#include <QString>

// A song request as the companion looks its track up: what the requests pane hands the column or
// the wide layout when the DJ searches from a request.
struct PeticionBuscada
{
    bool karaoke = false;
    QString titulo;
    QString artista;
    // The request's free text.
    QString cancion;
};
