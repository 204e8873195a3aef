#pragma once

#include "records/topitem.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>
#include <variant>

class QObject;

// Reads the link a client sent the DJ: a whole playlist (its name, where it comes from and its songs
// by title and artist) or one song, from Spotify, Apple Music, Tidal or the video platform, without
// signing in anywhere. It keeps nothing and writes nothing; matching the songs is the sheet's job.
// The web pages are read through pedir() (no member's token ever goes with them), the video platform
// through the engine's yt-dlp. `dueno`, when given, ends a yt-dlp run when it is destroyed.
class LeerPlaylist
{
public:
    LeerPlaylist() = delete;

    // Why a playlist could not be read: a message for the member, already in their language.
    struct Fallo
    {
        QString m;
        friend bool operator==(const Fallo&, const Fallo&) = default;
    };
    struct Playlist
    {
        QString nombre;
        // "Spotify", "Apple Music", "Tidal" or kFuenteVideos.
        QString fuente;
        // In list order; ids are positions from 1 and may have gaps.
        QList<TopItem> temas;
        friend bool operator==(const Playlist&, const Playlist&) = default;
    };
    using Resultado = std::variant<Playlist, Fallo>;

    struct Cancion
    {
        QString titulo;
        QString artista;
        friend bool operator==(const Cancion&, const Cancion&) = default;
    };

    // The source label of the video platform's playlists; the sheet looks for it, ignoring case.
    static const QString kFuenteVideos;
    // How long yt-dlp may take to list a link before the read gives up.
    static constexpr std::chrono::seconds kLimiteYtdlp{120};

    // One page request or one yt-dlp run, whatever the number of songs.
    static QCoro::Task<Resultado> leer(QString texto, QObject* dueno = nullptr);
    // Nothing when the text holds no readable song link of a known service.
    static QCoro::Task<std::optional<Cancion>> cancion(QString texto, QObject* dueno = nullptr);

    // The first http(s) link in the text without trailing ")].,;", or else the trimmed text.
    static QString soloEnlace(const QString& texto);
    // A video's title and channel as a song's title and artist.
    static Cancion limpiarTitulo(const QString& titulo, const QString& canal);

    // Where the pages are read: the embedded settings "VRLNSpotify", "VRLNAppleMusic" and "VRLNTidal"
    // (Spotify's and Tidal's embed pages, Apple Music's own pages).
    static QString hostSpotify();
    static QString hostAppleMusic();
    static QString hostTidal();

    // What a page or a yt-dlp listing holds, read without fetching anything: the pure half of the
    // readers above. A page that did not decode is nothing.
    static Resultado playlistSpotify(const std::optional<QString>& pagina);
    static Resultado playlistAppleMusic(const std::optional<QString>& pagina);
    static Resultado playlistTidal(const QString& pagina);
    // `enlace` only chooses the wording of a failure (a playlist's or a single video's).
    static Resultado playlistVideos(const QByteArray& salida, const QString& enlace);
    static std::optional<Cancion> cancionSpotify(const QString& pagina);
    static std::optional<Cancion> cancionAppleMusic(const QString& pagina);
    // `id`: the track's number in the link.
    static std::optional<Cancion> cancionTidal(const QString& pagina, const QString& id);
    static std::optional<Cancion> cancionVideo(const QByteArray& salida);

private:
    static QCoro::Task<Resultado> spotify(QString enlace);
    static QCoro::Task<Resultado> appleMusic(QString enlace);
    static QCoro::Task<Resultado> tidal(QString enlace);
    static QCoro::Task<Resultado> videos(QString enlace, QObject* dueno);
    static QCoro::Task<std::optional<Cancion>> cancionDeVideo(QUrl direccion, QObject* dueno);
    // The media metadata of a Tidal embed page, by track id.
    static QJsonObject tidalMeta(const QString& pagina);
};
