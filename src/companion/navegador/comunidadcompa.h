#pragma once

#include "records/tema.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// A DJ of the community's directory, as the companion's tree reads it.
struct DJCompa
{
    qint64 id = 0;
    QString slug;
    QString nombre;
    qint64 nPlaylists = 0;
};

// A shared playlist of a DJ, as the companion reads it.
struct PlaylistDJCompa
{
    qint64 id = 0;
    QString nombre;
    qint64 n = 0;
    QString djNombre;
    std::optional<QList<Tema>> temas;
};

// What the companion's browser takes from the DJ community area. Every call tells a failure
// (nothing) from an empty answer, so a network blip is asked again rather than remembered.
class ComunidadCompa
{
public:
    virtual ~ComunidadCompa() = default;
    // Loads the shared playlists the member follows; false when the service did not answer.
    virtual QCoro::Task<bool> cargarSeguidas() = 0;
    virtual QList<PlaylistDJCompa> seguidas() const = 0;
    virtual QCoro::Task<std::optional<QList<DJCompa>>> todosLosDJs() = 0;
    // The shared playlists of the DJ's profile.
    virtual QCoro::Task<std::optional<QList<PlaylistDJCompa>>> playlistsDe(QString slug) = 0;
    // The shared playlist with its tracks, or the text that says why not.
    virtual QCoro::Task<std::pair<std::optional<PlaylistDJCompa>, std::optional<QString>>> playlist(qint64 id) = 0;
    // False only for a file of the sharing DJ's computer that is not on this one.
    virtual bool temaDisponible(const Tema& tema) const = 0;
};
