#pragma once

#include "base/vecino.h"
#include "records/tema.h"

#include <QList>
#include <QString>

// One of the member's playlists, as its maker answers it.
struct PlaylistCreada
{
    QString id;
    QString nombre;
};

// The member's playlists, as the folder screen saves a folder's tracks into a new one.
class CreadorPlaylists
{
public:
    virtual ~CreadorPlaylists() = default;
    // Makes one of the member's playlists from tracks, with the source and link it came from.
    virtual PlaylistCreada crear(const QString& nombre, const QList<Tema>& temas, const QString& fuente,
                                 const QString& enlace) = 0;
};

// What the catalogue's screens take from the parts built after them.
struct VecinosPantallasCatalogo
{
    static VecinosPantallasCatalogo& shared();

    // Until the member's playlists exist, "Guardar como playlist" stays disabled.
    Vecino<CreadorPlaylists> crearPlaylist{"VistaCarpeta.crearPlaylist", Parte::misPlaylists};
};
