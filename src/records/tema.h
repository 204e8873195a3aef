#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QMetaType>
#include <QString>
#include <QUrl>

#include <optional>

// Where a track comes from.
enum class Origen { pool, zenobra, vdj };

QString textoOrigen(Origen origen);
std::optional<Origen> origenDesdeTexto(const QString& texto);

// The one value every part of the program passes around for a playable or downloadable track.
// Its JSON form (keys = field names) is shared by the index files, caches, likes, playlists and the
// drag payload, so the keys and value types never change.
struct Tema
{
    QString id;
    Origen origen = Origen::pool;
    QString titulo;
    QString artista;
    QString version;
    QString genero;
    qint64 bpm = 0;
    std::optional<QString> portada;
    bool esVideo = false;
    QString ext;
    double duracion = 0;
    std::optional<qint64> plays30;
    std::optional<qint64> descargas30;
    std::optional<QString> tono;
    std::optional<qint64> energia;

    // "pool:12345": the track's key in every index, queue, progress map and like list.
    QString clave() const;
    // The name of the downloaded file: always one path component the file system accepts.
    QString nombreArchivo() const;
    bool esKaraoke() const;
    // "Video" or "Audio".
    QString tipo() const;
    // The MP3 made from this track: the same track as a non-video "mp3" file, without counts or
    // energy.
    Tema comoMP3() const;

    QJsonObject toJson() const;
    // Nothing when a required key is missing, a value has the wrong type or the origin is unknown.
    static std::optional<Tema> fromJson(const QJsonObject& json);

    friend bool operator==(const Tema&, const Tema&) = default;
};

size_t qHash(const Tema& tema, size_t semilla = 0);

Q_DECLARE_METATYPE(Tema)
Q_DECLARE_METATYPE(std::optional<Tema>)

// The result of resolving a track for playing or downloading: an address, or a text for the user.
class Direccion
{
public:
    static Direccion ok(const QUrl& url) { return Direccion(url, {}); }
    static Direccion fallo(const QString& mensaje) { return Direccion({}, mensaje); }

    bool esOk() const { return m_url.has_value(); }
    QUrl url() const { return m_url.value_or(QUrl()); }
    QString mensaje() const { return m_mensaje; }

    friend bool operator==(const Direccion&, const Direccion&) = default;

private:
    Direccion(std::optional<QUrl> url, QString mensaje) : m_url(std::move(url)), m_mensaje(std::move(mensaje)) {}
    std::optional<QUrl> m_url;
    QString m_mensaje;
};
