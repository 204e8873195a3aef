#pragma once

// The outside pages the link reader reads, built around exactly the markers it looks for: Spotify's
// embed page with its "__NEXT_DATA__" script, Apple Music's page with its "serialized-server-data"
// script and "og:title", and Tidal's embed page with its list items, its media metadata and its
// "media-album" heading. Built in code, not from raw strings (moc skips a class after one holding
// two slashes).

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

namespace prueba {

inline QByteArray compacto(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// One entry of an embed page's "trackList".
inline QJsonObject pistaSpotify(const QString& titulo, const QString& artista)
{
    return QJsonObject{{QStringLiteral("title"), titulo}, {QStringLiteral("subtitle"), artista}};
}

// A Spotify embed page whose data script holds `datos` as it is (JSON or not).
inline QByteArray paginaSpotifyCruda(const QByteArray& datos, bool conCierre = true)
{
    return QByteArrayLiteral("<!DOCTYPE html><html><head><title>Spotify</title></head><body><div id=\"root\"></div>"
                             "<script id=\"__NEXT_DATA__\" type=\"application/json\">")
           + datos + (conCierre ? QByteArrayLiteral("</script>") : QByteArray())
           + QByteArrayLiteral("<script src=\"x.js\"></script></body></html>");
}

// A Spotify embed page of the entity `entidad` (a playlist or a track).
inline QByteArray paginaSpotify(const QJsonObject& entidad)
{
    const QJsonObject datos{{QStringLiteral("props"),
        QJsonObject{{QStringLiteral("pageProps"),
            QJsonObject{{QStringLiteral("state"),
                QJsonObject{{QStringLiteral("data"), QJsonObject{{QStringLiteral("entity"), entidad}}}}}}}}}};
    return paginaSpotifyCruda(compacto(datos));
}

inline QByteArray playlistSpotify(const QString& nombre, const QJsonArray& pistas)
{
    QJsonObject entidad{{QStringLiteral("type"), QStringLiteral("playlist")}, {QStringLiteral("trackList"), pistas}};
    if (!nombre.isNull())
        entidad.insert(QStringLiteral("name"), nombre);
    return paginaSpotify(entidad);
}

// An Apple Music page: its data script holding `datos` as it is, then its title when one is given
// (`titulo` is written raw, quotes and entities included).
inline QByteArray paginaApple(const QByteArray& datos, const QByteArray& titulo = {})
{
    QByteArray p = QByteArrayLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">");
    p += QByteArrayLiteral("</head><body><script type=\"application/json\" id=\"serialized-server-data\">") + datos
         + QByteArrayLiteral("</script>");
    if (!titulo.isNull())
        p += QByteArrayLiteral("<meta property=\"og:title\" content=\"") + titulo;
    return p + QByteArrayLiteral("</body></html>");
}

// A song of Apple Music's page data.
inline QJsonObject cancionApple(const QString& titulo, const QString& artista)
{
    return QJsonObject{{QStringLiteral("title"), titulo}, {QStringLiteral("artistName"), artista}};
}

// A Tidal embed page: a list item for each of `filas` (product ids), the media metadata `meta`,
// and the album heading `album` when one is given (raw, entities included).
inline QByteArray paginaTidal(const QStringList& filas, const QJsonObject& meta, const QByteArray& album = {})
{
    QByteArray p = QByteArrayLiteral("<html><body><div class=\"media\">");
    if (!album.isNull())
        p += QByteArrayLiteral("<h1 class=\"media-album\" data-x=\"1\"><a href=\"/a\" class=\"l\">") + album
             + QByteArrayLiteral("</a></h1>");
    for (const QString& fila : filas)
        p += QByteArrayLiteral("<list-item class=\"row\" product-id=\"") + fila.toUtf8()
             + QByteArrayLiteral("\" product-type=\"track\"></list-item>");
    p += QByteArrayLiteral("</div><script>window.tidalMediaSessionMetadata=") + compacto(meta)
         + QByteArrayLiteral(";\nwindow.otro={};\n</script></body></html>");
    return p;
}

inline QJsonObject pistaTidal(const QString& titulo, const QString& artista)
{
    return QJsonObject{{QStringLiteral("title"), titulo}, {QStringLiteral("artist"), artista}};
}

// A Tidal playlist of `n` songs "Canción i" by "Artista i", i from 1.
inline QByteArray tidalDe(int n)
{
    QStringList filas;
    QJsonObject meta;
    for (int i = 1; i <= n; ++i) {
        filas << QString::number(1000 + i);
        meta.insert(QString::number(1000 + i),
                    pistaTidal(QStringLiteral("Canción %1").arg(i), QStringLiteral("Artista %1").arg(i)));
    }
    return paginaTidal(filas, meta, QByteArrayLiteral("Lista"));
}

} // namespace prueba
