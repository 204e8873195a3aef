#pragma once

#include "records/playlistvireluna.h"
#include "records/seccion.h"

#include <QString>

#include <variant>

// A folder of the companion's tree and the source of its central list: a plain value. Equal when
// the case and the value are equal (a playlist by its id alone), hashed alike; the description names
// the case and every field of the value, so it changes whenever anything carried changes.
struct NodoCompa
{
    // In this order: the hash mixes the case's position.
    enum class Caso {
        favoritos,
        favorito,     // Filtro
        miVDJ,
        compatibles,
        pool,
        filtro,       // Filtro
        fonarium,
        cinarium,
        karaoke,
        playlists,
        grupoPl,      // QString: "vireluna", "apple", "spotify"
        playlist,     // PlaylistVireluna
        top50,
        hot,
        nuevos,
        misPlaylists,
        miPlaylist,   // QString: the playlist's id
        meGusta,
        djs,
        djsSeguidas,
        dj,           // DJ
        djPlaylist,   // qint64: the shared playlist's id
        crateDJ,      // QString: the pool folder's id
    };

    // One DJ: the slug is empty when the directory has none.
    struct DJ
    {
        qint64 id = 0;
        QString slug;
        friend bool operator==(const DJ&, const DJ&) = default;
    };

    using Valor = std::variant<std::monostate, Filtro, QString, PlaylistVireluna, qint64, DJ>;

    Caso caso = Caso::favoritos;
    Valor valor;

    static NodoCompa de(Caso caso) { return NodoCompa{caso, {}}; }
    static NodoCompa favorito(const Filtro& f) { return NodoCompa{Caso::favorito, f}; }
    static NodoCompa filtro(const Filtro& f) { return NodoCompa{Caso::filtro, f}; }
    static NodoCompa grupoPl(const QString& g) { return NodoCompa{Caso::grupoPl, g}; }
    static NodoCompa playlist(const PlaylistVireluna& p) { return NodoCompa{Caso::playlist, p}; }
    static NodoCompa miPlaylist(const QString& id) { return NodoCompa{Caso::miPlaylist, id}; }
    static NodoCompa dj(qint64 id, const QString& slug) { return NodoCompa{Caso::dj, DJ{id, slug}}; }
    static NodoCompa djPlaylist(qint64 id) { return NodoCompa{Caso::djPlaylist, id}; }
    static NodoCompa crateDJ(const QString& id) { return NodoCompa{Caso::crateDJ, id}; }

    // The carried values; empty ones for another case.
    Filtro filtroDe() const;
    QString texto() const;
    PlaylistVireluna playlistDe() const;
    qint64 numero() const;
    DJ djDe() const;

    // "playlist(id: …, titulo: …, …)": the key of the central list's load.
    QString descripcion() const;

    friend bool operator==(const NodoCompa&, const NodoCompa&) = default;
};

size_t qHash(const NodoCompa& nodo, size_t semilla = 0);
