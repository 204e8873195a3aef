#pragma once

#include "records/tema.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One of the member's own playlists, as "mis-playlists.json" keeps it and the service holds it.
struct MiPlaylist
{
    // A new UUID in upper case for one made here; the service's own id for one that came from it.
    QString id;
    QString nombre;
    QList<Tema> temas;
    // Where an imported playlist came from, and its link; empty for one made here.
    QString fuente;
    QString enlace;
    // Set by the service only.
    std::optional<QString> curador;
    // The last change, in whole milliseconds since 1970 (held as a double, as the file has it).
    double actualizada = 0;
    // The service's crate number, learnt from it.
    std::optional<qint64> crate;
    // Changes the service has not confirmed yet.
    bool pendiente = false;
    // The service holds a copy.
    bool subida = false;

    // Now, in whole milliseconds since 1970.
    static double ahora();

    // The record as the local file writes it ("curador" and "crate" only when present).
    QJsonObject toJson() const;
    // A record of the local file: nothing when a key other than "curador" and "crate" is missing or
    // any key holds another kind of value. A track that cannot be read is left out and counted in
    // `temasPerdidos`; the playlist keeps the rest.
    static std::optional<MiPlaylist> fromJson(const QJsonObject& json, int* temasPerdidos = nullptr);

    // A playlist as the service sends it, with the service's deletion mark. Every key but "id" is
    // read on its own and falls back to its empty value; a track that cannot be read is left out.
    struct DelServicio;
    static std::optional<DelServicio> desde(const QJsonObject& servicio);

    // The upload record: exactly "id", "nombre", "fuente", "enlace", "temas" and "actualizada" (a
    // whole number, cut toward zero).
    QJsonObject salida() const;

    friend bool operator==(const MiPlaylist&, const MiPlaylist&) = default;
};

struct MiPlaylist::DelServicio
{
    MiPlaylist playlist;
    bool borrada = false;
};

size_t qHash(const MiPlaylist& p, size_t semilla = 0);

// A time in milliseconds since 1970 that the program can use: a finite JSON number within 64 bits;
// 0 for anything else, as for one that is missing.
double actualizadaDe(const QJsonValue& valor);
