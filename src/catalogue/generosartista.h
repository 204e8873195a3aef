#pragma once

#include "records/tema.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

// The genre of tracks that do not come from the pool, for the folders by genre: the track's main
// artist is looked up once in the public iTunes Search API and its primary genre mapped onto the
// program's own genre names. Answers are kept for good in the settings under "generosArtista";
// a failed lookup (no network, a time-out, a refused or unreadable reply) is not an answer and is
// asked again next time, so one offline moment never files an artist under "Otros" for ever.
// Main thread only.
class GenerosArtista
{
public:
    static GenerosArtista& shared();
    // A fresh instance that loads the settings again; for tests. The program uses shared().
    GenerosArtista();
    ~GenerosArtista();
    GenerosArtista(const GenerosArtista&) = delete;
    GenerosArtista& operator=(const GenerosArtista&) = delete;

    // Case and diacritics folded, words of letters and digits joined by single spaces.
    static QString norm(const QString& texto);
    // The main artist to look up: the track's artist (or the title's part before " - "), without
    // channel suffixes, cut before a second artist.
    static QString artista(const Tema& tema);
    // lower-cased iTunes primary genre -> the program's genre name (a folder name).
    static const QHash<QString, QString>& mapa();

    // The known genre of the artist; nothing when none is known or it has none. Never asks.
    std::optional<QString> conocido(const QString& artista) const;
    // Makes sure a lookup of the artist has been made or is running; returns when it has finished or
    // after `max` seconds, whichever comes first. The lookup goes on after a timed-out wait.
    QCoro::Task<> asegurar(QString artista, double max = 2.0);
    // Lookups running now.
    int buscando() const;

    // The program's genre for the artist, empty text when the API knows no such artist or its genre
    // is not in the table; nothing when no usable answer came. The host is the embedded setting
    // "VRLNGeneros".
    static QCoro::Task<std::optional<QString>> preguntarApple(QString artista);
    // The same read from one answer of the API, as preguntarApple() gives it.
    static std::optional<QString> generoDe(const QByteArray& cuerpo, const QString& artista);

    struct Estado;

private:
    std::shared_ptr<Estado> m;
};
