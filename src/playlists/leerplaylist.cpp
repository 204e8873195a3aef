/*
 * Turns a pasted link into a playlist or a single song, as titles and artists to search for.
 * leer() and cancion() cut the link out of the text, choose a service by the domain in it, and
 * either fetch a page through pagina() or run yt-dlp. What comes back goes to a parser that only
 * works on the text it is given, so fetching and parsing can change apart. Playlist failures
 * travel as a Fallo with the message for the member; cancion() just gives nothing, and the caller
 * then tries leer().
 */
#include "playlists/leerplaylist.h"

#include "app/idioma.h"
#include "app/informacion.h"
#include "app/servicio.h"
#include "base/json.h"
#include "catalogue/motor.h"
#include "catalogue/zenobra.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QUrlQuery>

namespace {

// Every domain and host the readers rely on. Links are recognised by the real domains; the pages are
// read from hosts the embedded information may replace (LeerPlaylist::hostSpotify() and the others).
namespace sitio {
const QString spotify = QStringLiteral("spotify.com");
const QString appleMusic = QStringLiteral("music.apple.com");
const QString tidal = QStringLiteral("tidal.com");
const QString videos = QStringLiteral("youtube.com");
const QString videosCorto = QStringLiteral("youtu.be");
// The two hosts a rebuilt playlist address can have; videos() chooses between them.
const QString videosWeb = QStringLiteral("www.youtube.com");
const QString videosMusica = QStringLiteral("music.youtube.com");
} // namespace sitio

QString pegaElEnlace()
{
    return L("Pega el enlace de una playlist o de una canción de Spotify, Apple Music, Tidal o de la plataforma de "
             "videos (o de su app de música).");
}

LeerPlaylist::Resultado fallo(const QString& m)
{
    return LeerPlaylist::Fallo{m};
}

// The text of a body; nothing when none came or it is not UTF-8.
std::optional<QString> utf8(const std::optional<QByteArray>& cuerpo)
{
    if (!cuerpo)
        return std::nullopt;
    QStringDecoder decodificador(QStringDecoder::Utf8);
    QString texto = decodificador.decode(*cuerpo);
    // Bad bytes do not stop the decoder, they only raise this flag, so it is asked after the
    // conversion to QString has run.
    if (decodificador.hasError())
        return std::nullopt;
    return texto;
}

// A page's text; `llego` is false when no answer came at all (no network, time-out), which is not the
// page's fault and must not read as a private playlist.
struct Pagina
{
    bool llego = false;
    std::optional<QString> texto;
};

QCoro::Task<Pagina> pagina(QUrl direccion)
{
    const Respuesta r = co_await pedir(direccion);
    // Status 0 is taken as no answer. A 404 counts as arrived, and its text goes on to the parser.
    co_return Pagina{r.estado != 0, utf8(r.cuerpo)};
}

LeerPlaylist::Resultado sinLlegar()
{
    return fallo(L("No pude llegar a la página. Revisa tu conexión y prueba otra vez."));
}

// The link as an http(s) address with a host; a text without a scheme is read as "https://" + it.
// Nothing for another scheme or a text that does not parse as a whole (spaces included).
std::optional<QUrl> direccionWeb(const QString& enlace)
{
    static const QRegularExpression esquema(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    const QString texto = esquema.match(enlace).hasMatch() ? enlace : QStringLiteral("https://") + enlace;
    const QUrl url(texto, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    if (url.scheme() != u"https" && url.scheme() != u"http")
        return std::nullopt;
    return url;
}

// The host is the domain or one of its subdomains.
bool enDominio(const QUrl& url, const QString& dominio)
{
    const QString host = url.host();
    return host == dominio || host.endsWith(u'.' + dominio);
}

bool esDeVideos(const QUrl& url)
{
    return enDominio(url, sitio::videos) || enDominio(url, sitio::videosCorto);
}

// A page of Apple Music asked of the configured host: only the link's path and query are kept.
QUrl enAppleMusic(const QUrl& url)
{
    QUrl destino(LeerPlaylist::hostAppleMusic());
    // The path goes in already encoded, and TolerantMode keeps "%20" as an escape. DecodedMode,
    // the default of setPath(), would turn it into "%2520".
    destino.setPath(url.path(QUrl::FullyEncoded), QUrl::TolerantMode);
    destino.setQuery(url.query(QUrl::FullyEncoded), QUrl::TolerantMode);
    return destino;
}

std::optional<QUrl> direccionApple(const QString& enlace)
{
    // Both the playlist reader and the song reader get their Apple Music address here, so the host
    // check is the same for the two.
    const auto url = direccionWeb(enlace);
    if (!url || !enDominio(*url, sitio::appleMusic))
        return std::nullopt;
    return enAppleMusic(*url);
}

// The object reached through `camino`; empty as soon as a step is missing or not an object.
QJsonObject bajar(QJsonObject o, std::initializer_list<const char*> camino)
{
    for (const char* paso : camino) {
        const QJsonValue v = o.value(QLatin1String(paso));
        if (!v.isObject())
            return {};
        o = v.toObject();
    }
    return o;
}

// The text after the first `marca` up to the first `fin` after it; nothing when either is missing.
std::optional<QString> entre(const QString& texto, const QString& marca, const QString& fin)
{
    const qsizetype inicio = texto.indexOf(marca);
    if (inicio < 0)
        return std::nullopt;
    const qsizetype desde = inicio + marca.size();
    // The search starts behind the mark, so an end text that comes before it does not count. In
    // "a=[x]" with the marks "=[" and "]", the text runs from 3 to 4 and gives "x".
    const qsizetype hasta = texto.indexOf(fin, desde);
    if (hasta < 0)
        return std::nullopt;
    return texto.mid(desde, hasta - desde);
}

// The entity of a Spotify embed page's data script; nothing when the page has no such script.
std::optional<QJsonObject> entidadSpotify(const QString& texto)
{
    const auto datos = entre(texto, QStringLiteral("<script id=\"__NEXT_DATA__\" type=\"application/json\">"),
                             QStringLiteral("</script>"));
    if (!datos)
        return std::nullopt;
    // Once the script is there, a missing step gives an empty object and not nullopt.
    // playlistSpotify() then finds no tracks and reports an empty playlist instead of an
    // unreadable one.
    return bajar(dic(datos->toUtf8()), {"props", "pageProps", "state", "data", "entity"});
}

// The text after `<meta property="og:title" content="` up to the next double quote.
std::optional<QString> tituloOg(const QString& texto)
{
    // HTML entities in the title are left as they are; the callers replace the ones they expect.
    return entre(texto, QStringLiteral("<meta property=\"og:title\" content=\""), QStringLiteral("\""));
}

// Every object with a "title" and an "artistName" text, depth first, each title and artist once.
void recorrer(const QJsonValue& v, QSet<QString>& vistos, QList<LeerPlaylist::Cancion>& salida)
{
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        const auto titulo = json::texto(o, QStringLiteral("title"));
        const auto artista = json::texto(o, QStringLiteral("artistName"));
        // The artist may be an empty text but must be there; the title must hold something.
        if (titulo && artista && !titulo->isEmpty()) {
            const QString clave = *titulo + u'|' + *artista;
            // The first appearance fixes the song's place in the list; later copies are passed
            // over.
            if (!vistos.contains(clave)) {
                vistos.insert(clave);
                salida.append({*titulo, *artista});
            }
        }
        // The members are searched even when the object itself was a song, as songs may be nested
        // deeper. QJsonObject goes through its keys in sorted order, so the playlist's order comes
        // from the arrays.
        for (auto it = o.begin(); it != o.end(); ++it)
            recorrer(it.value(), vistos, salida);
    } else if (v.isArray()) {
        for (const QJsonValue& e : v.toArray())
            recorrer(e, vistos, salida);
    }
}

QString reemplazarTodo(QString texto, std::initializer_list<std::pair<const char*, const char*>> cambios)
{
    // The pairs run in the order given, each over the result of the one before, so the order of a
    // caller's list matters.
    for (const auto& [de, a] : cambios)
        texto.replace(QString::fromUtf8(de), QString::fromUtf8(a));
    return texto;
}

// Spaces and tabs off both ends; line breaks stay.
QString sinBordes(const QString& texto)
{
    // "\z" is the very end of the text; "$" would also match before a final line break.
    static const QRegularExpression bordes(QStringLiteral("\\A[ \\t]+|[ \\t]+\\z"));
    return QString(texto).remove(bordes);
}

// yt-dlp lists the address: options, "--", then the address, so no pasted text is ever an option.
QCoro::Task<Zenobra::Corrida> correrYtdlp(QString direccion, QObject* dueno)
{
    // The flat option lists the entries without opening each video, and "-J" prints the whole
    // result as one JSON object, which is what the parsers expect.
    const QStringList opciones{QStringLiteral("--flat-playlist"), QStringLiteral("-J"), QStringLiteral("--no-warnings")};
    const QStringList entradas{direccion};
    Zenobra::Corrida corrida = co_await Zenobra::ytdlpAparte(opciones, entradas, LeerPlaylist::kLimiteYtdlp, dueno);
    co_return corrida;
}

// Why a link of the video platform did not read: a playlist's or a single video's wording.
LeerPlaylist::Resultado videoIlegible(const QString& enlace)
{
    // The "?" or "&" in front makes sure "list" is the whole key: "?v=a&list=b" matches,
    // "?playlist=b" does not.
    static const QRegularExpression conLista(QStringLiteral("[?&]list="));
    return conLista.match(enlace).hasMatch()
               ? fallo(L("No pude leer esa playlist de la plataforma de videos. ¿Es pública o no listada?"))
               : fallo(L("No pude leer ese video. ¿Es público?"));
}

// Numbers the songs from 1 without gaps, after unusable rows were dropped. The numbers become the
// ids by which Importacion keeps its results, so they must not repeat within a list.
QList<TopItem> numerados(const QList<LeerPlaylist::Cancion>& canciones)
{
    QList<TopItem> items;
    items.reserve(canciones.size());
    for (qsizetype i = 0; i < canciones.size(); ++i)
        items.append(TopItem{i + 1, canciones.at(i).titulo, canciones.at(i).artista, std::nullopt});
    return items;
}

} // namespace

// Stored as the playlist's source. Importacion::fuenteMostrada() looks for this very text to show
// a description in its place.
const QString LeerPlaylist::kFuenteVideos = QStringLiteral("YouTube");

QString LeerPlaylist::hostSpotify()
{
    return informacion::direccion(QStringLiteral("VRLNSpotify"), QStringLiteral("https://open.spotify.com"));
}

QString LeerPlaylist::hostAppleMusic()
{
    return informacion::direccion(QStringLiteral("VRLNAppleMusic"), QStringLiteral("https://music.apple.com"));
}

QString LeerPlaylist::hostTidal()
{
    return informacion::direccion(QStringLiteral("VRLNTidal"), QStringLiteral("https://embed.tidal.com"));
}

QString LeerPlaylist::soloEnlace(const QString& texto)
{
    static const QRegularExpression enlace(QStringLiteral("https?://\\S+"));
    static const QRegularExpression cola(QStringLiteral("[)\\].,;]+$"));
    const QString recortado = texto.trimmed();
    const QRegularExpressionMatch m = enlace.match(recortado);
    if (!m.hasMatch())
        return recortado;
    return m.captured(0).remove(cola);
}

LeerPlaylist::Cancion LeerPlaylist::limpiarTitulo(const QString& titulo, const QString& canal)
{
    // Takes out a bracketed piece, with the spaces before it, when one of these words is in it.
    // "Ana - Sol (Official Video) [HD]" becomes "Ana - Sol [HD]".
    static const QRegularExpression etiquetas(
        QStringLiteral("\\s*[\\(\\[][^\\)\\]]*(video|oficial|official|lyric|letra|audio|visualizer|performance|clip)"
                       "[^\\)\\]]*[\\)\\]]"),
        QRegularExpression::CaseInsensitiveOption);
    // " - Topic" is what the platform adds to the names of its automatic artist channels; it is no
    // part of the artist.
    const QString canalLimpio = QString(canal).remove(QStringLiteral(" - Topic"));
    // Compares without case and in both directions, so "Ana" fits the channel "AnaVEVO" and "Ana y
    // su banda" fits the channel "Ana". An empty side never fits, since every text contains the
    // empty one.
    const auto pareceCanal = [&canalLimpio](const QString& parte) {
        if (canalLimpio.isEmpty() || parte.isEmpty())
            return false;
        const QString p = parte.toLower();
        const QString c = canalLimpio.toLower();
        return p.contains(c) || c.contains(p);
    };

    QString t = QString(titulo).remove(etiquetas);
    // What follows the first " | " is dropped before the dash is looked for, so a dash in that
    // part cannot split the title.
    if (const qsizetype barra = t.indexOf(QStringLiteral(" | ")); barra >= 0)
        t.truncate(barra);
    Cancion c;
    // The first " - " separates artist and title, normally in that order. The sides are swapped
    // only when the right one alone looks like the channel: "Sol - Ana" from "AnaVEVO" gives the
    // title "Sol" and the artist "Ana".
    if (const qsizetype guion = t.indexOf(QStringLiteral(" - ")); guion >= 0) {
        const QString izquierda = t.left(guion);
        const QString derecha = t.mid(guion + 3);
        if (pareceCanal(derecha) && !pareceCanal(izquierda))
            c = {izquierda, derecha};
        else
            c = {derecha, izquierda};
    } else {
        // With no dash the channel is the only hint of the artist.
        c = {t, canalLimpio};
    }
    // The cuts above can leave spaces at the ends, which would otherwise go into the search.
    return {sinBordes(c.titulo), sinBordes(c.artista)};
}

QCoro::Task<LeerPlaylist::Resultado> LeerPlaylist::leer(QString texto, QObject* dueno)
{
    const QString enlace = soloEnlace(texto);
    // Each result is kept in a local before it is returned: GCC 12 mishandles `co_return co_await`
    // with live locals.
    Resultado r = fallo(pegaElEnlace());
    // Finding the domain somewhere in the text only chooses the reader. Apple Music and the videos
    // check the real host afterwards; Spotify and Tidal take just the id and build the address on
    // their configured host. With no match the request to paste a link stays as the result.
    if (enlace.contains(sitio::spotify))
        r = co_await spotify(enlace);
    else if (enlace.contains(sitio::appleMusic))
        r = co_await appleMusic(enlace);
    else if (enlace.contains(sitio::tidal))
        r = co_await tidal(enlace);
    else if (enlace.contains(sitio::videos) || enlace.contains(sitio::videosCorto))
        r = co_await videos(enlace, dueno);
    co_return r;
}

QCoro::Task<LeerPlaylist::Resultado> LeerPlaylist::spotify(QString enlace)
{
    // Not tied to the start of the path, so a language part before it does no harm:
    // ".../intl-es/playlist/4xY?si=9" gives "4xY", as the "?" ends the id.
    static const QRegularExpression patron(QStringLiteral("playlist/([A-Za-z0-9]+)"));
    const QRegularExpressionMatch m = patron.match(enlace);
    if (!m.hasMatch())
        co_return fallo(L("Ese enlace de Spotify no es de una playlist."));
    const QUrl direccion(hostSpotify() + QStringLiteral("/embed/playlist/") + m.captured(1));
    const Pagina leida = co_await pagina(direccion);
    // No answer and an unreadable page are told apart here: the first is a matter of the
    // connection, the second is left to the parser.
    if (!leida.llego)
        co_return sinLlegar();
    co_return playlistSpotify(leida.texto);
}

LeerPlaylist::Resultado LeerPlaylist::playlistSpotify(const std::optional<QString>& texto)
{
    const std::optional<QJsonObject> entidad = texto ? entidadSpotify(*texto) : std::nullopt;
    if (!entidad)
        return fallo(L("No pude leer esa playlist de Spotify. ¿Es pública?"));

    QList<TopItem> items;
    const QList<QJsonObject> pistas = json::objetos(entidad->value(QStringLiteral("trackList")));
    for (qsizetype i = 0; i < pistas.size(); ++i) {
        const QString titulo = json::texto(pistas.at(i), QStringLiteral("title")).value_or(QString());
        if (titulo.isEmpty())
            continue;
        QString artista = json::texto(pistas.at(i), QStringLiteral("subtitle")).value_or(QString());
        // Non-breaking spaces become plain ones, because this text is used as a search.
        artista.replace(QChar(0x00A0), u' ');
        // The number is the place in the track list, counting skipped rows: if the second has no
        // title, the ids run 1, 3.
        items.append(TopItem{i + 1, titulo, artista, std::nullopt});
    }
    if (items.isEmpty())
        return fallo(L("La playlist de Spotify vino vacía. ¿Es pública?"));
    const QString nombre = json::texto(*entidad, QStringLiteral("name")).value_or(L("Playlist de Spotify"));
    return Playlist{nombre, QStringLiteral("Spotify"), items};
}

QCoro::Task<LeerPlaylist::Resultado> LeerPlaylist::appleMusic(QString enlace)
{
    // Only a link on Apple Music's own host is read, and only its path and query go out: a pasted
    // address of another host (a loopback port, a file) is never fetched.
    const std::optional<QUrl> direccion = direccionApple(enlace);
    // A song link without "/playlist/" gets here when cancion() could not read it, and ends with
    // this message.
    if (!direccion || !enlace.contains(QStringLiteral("/playlist/")))
        co_return fallo(L("Ese enlace de Apple Music no es de una playlist ni de una canción."));
    const Pagina leida = co_await pagina(*direccion);
    if (!leida.llego)
        co_return sinLlegar();
    co_return playlistAppleMusic(leida.texto);
}

LeerPlaylist::Resultado LeerPlaylist::playlistAppleMusic(const std::optional<QString>& texto)
{
    const auto noPude = [] { return fallo(L("No pude leer esa playlist de Apple Music. ¿Es pública?")); };
    if (!texto)
        return noPude();
    const auto datos = entre(*texto, QStringLiteral("id=\"serialized-server-data\">"), QStringLiteral("</script>"));
    if (!datos)
        return noPude();
    QJsonParseError error;
    const QJsonDocument leido = QJsonDocument::fromJson(datos->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || leido.isNull())
        return noPude();

    QSet<QString> vistos;
    QList<Cancion> canciones;
    // The songs are looked for in the whole tree and not at a fixed path, so the root may be an
    // object or an array.
    recorrer(leido.isObject() ? QJsonValue(leido.object()) : QJsonValue(leido.array()), vistos, canciones);

    QString nombre = L("Playlist de Apple Music");
    // "Mix &amp; Co on Apple Music" becomes "Mix & Co". Without the tag the general name above
    // stays.
    if (const auto titulo = tituloOg(*texto))
        nombre = QString(*titulo).remove(QStringLiteral(" on Apple Music")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    if (canciones.isEmpty())
        return fallo(L("La playlist de Apple Music vino vacía. ¿Es pública?"));
    return Playlist{nombre, QStringLiteral("Apple Music"), numerados(canciones)};
}

QJsonObject LeerPlaylist::tidalMeta(const QString& pagina)
{
    static const QString marca = QStringLiteral("window.tidalMediaSessionMetadata=");
    // The line break is part of the end mark. JSON text cannot hold a raw one inside a string, so
    // a "};" in a song's title does not end the data early.
    static const QRegularExpression cierre(QStringLiteral("\\};\\s*\\n"));
    const qsizetype inicio = pagina.indexOf(marca);
    if (inicio < 0)
        return {};
    const qsizetype desde = inicio + marca.size();
    const QRegularExpressionMatch m = cierre.match(pagina, desde);
    if (!m.hasMatch())
        return {};
    // The match starts at the closing brace, and the 1 keeps that brace in the JSON while the
    // semicolon is left out.
    return dic(pagina.mid(desde, m.capturedStart() + 1 - desde).toUtf8());
}

QCoro::Task<LeerPlaylist::Resultado> LeerPlaylist::tidal(QString enlace)
{
    static const QRegularExpression patron(QStringLiteral("playlist/[0-9a-fA-F-]{36}"));
    // A track link is the song reader's, which the sheet has already tried.
    if (enlace.contains(QStringLiteral("/track/")))
        co_return fallo(L("No pude leer esa canción de Tidal."));
    const QRegularExpressionMatch m = patron.match(enlace);
    if (!m.hasMatch())
        co_return fallo(L("Ese enlace de Tidal no es de una playlist ni de una canción."));
    // Drops the nine characters of "playlist/", leaving the 36 of the id.
    const QString id = m.captured(0).mid(9).toLower();
    const QUrl direccion(hostTidal() + QStringLiteral("/playlists/") + id);
    const Pagina leida = co_await pagina(direccion);
    if (!leida.llego)
        co_return sinLlegar();
    // An answer without readable text is parsed as an empty page, which ends in the parser's own
    // message.
    co_return playlistTidal(leida.texto.value_or(QString()));
}

LeerPlaylist::Resultado LeerPlaylist::playlistTidal(const QString& texto)
{
    static const QRegularExpression fila(QStringLiteral("<list-item[^>]*product-id=\"(\\d+)\""));
    static const QRegularExpression titulo(QStringLiteral("<h1 class=\"media-album\"[^>]*><a [^>]*>"));

    const QJsonObject meta = tidalMeta(texto);
    QStringList ids;
    // The rows of the page give the playlist's order; the metadata, an object keyed by track id,
    // cannot.
    for (auto it = fila.globalMatch(texto); it.hasNext();)
        ids.append(it.next().captured(1));
    // Fallback for a page without rows. The keys come sorted as text, "10" before "9", so the
    // songs are found but their order is not the playlist's.
    if (ids.isEmpty())
        ids = meta.keys();
    QList<Cancion> canciones;
    for (const QString& pista : std::as_const(ids)) {
        // A row whose id has no metadata is left out. As numerados() runs later, the numbers here
        // have no gaps.
        const QJsonValue v = meta.value(pista);
        if (!v.isObject())
            continue;
        const QString t = json::texto(v.toObject(), QStringLiteral("title")).value_or(QString());
        if (t.isEmpty())
            continue;
        canciones.append({t, json::texto(v.toObject(), QStringLiteral("artist")).value_or(QString())});
    }

    QString nombre = L("Playlist de Tidal");
    if (const QRegularExpressionMatch h = titulo.match(texto); h.hasMatch()) {
        const qsizetype fin = texto.indexOf(QStringLiteral("</a>"), h.capturedEnd());
        // The name is what stands between the opening link tag and "</a>". "&amp;" is replaced
        // last, so "&amp;lt;" ends as the text "&lt;" and not as "<".
        if (fin >= 0)
            nombre = reemplazarTodo(texto.mid(h.capturedEnd(), fin - h.capturedEnd()),
                                    {{"&#39;", "'"}, {"&#34;", "\""}, {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"},
                                     {"&amp;", "&"}});
    }
    if (canciones.isEmpty())
        return fallo(L("No pude leer esa playlist de Tidal. ¿Es pública?"));
    return Playlist{nombre, QStringLiteral("Tidal"), numerados(canciones)};
}

QCoro::Task<LeerPlaylist::Resultado> LeerPlaylist::videos(QString enlace, QObject* dueno)
{
    // Only an http(s) address on the platform's own hosts reaches yt-dlp; anything else pasted (an
    // option, a file, another host) is not a link of the platform.
    const std::optional<QUrl> url = direccionWeb(enlace);
    if (!url || !esDeVideos(*url))
        co_return fallo(pegaElEnlace());
    QString direccion = url->toString(QUrl::FullyEncoded);
    const QString lista = QUrlQuery(*url).queryItemValue(QStringLiteral("list"), QUrl::FullyDecoded);
    if (!lista.isEmpty()) {
        const QString host = enDominio(*url, sitio::videosMusica) ? sitio::videosMusica : sitio::videosWeb;
        direccion = QStringLiteral("https://") + host + QStringLiteral("/playlist?list=")
                    + QString::fromLatin1(QUrl::toPercentEncoding(lista));
    }
    // Told apart before the run; otherwise a missing yt-dlp would read as a playlist that is not
    // public.
    if (!Motor::ytdlp())
        co_return fallo(L("El motor de la Fonarium todavía se está preparando. Prueba otra vez en un minuto."));

    const Zenobra::Corrida corrida = co_await correrYtdlp(direccion, dueno);
    const auto noPude = [&enlace] { return videoIlegible(enlace); };
    // A run that was ended tells nothing, whatever it printed before.
    if (corrida.cortada)
        co_return noPude();
    // These two causes get their own advice, before the output is parsed, because the member can
    // solve them with the client.
    if (corrida.error.contains(QStringLiteral("does not exist"))
        || corrida.error.contains(QStringLiteral("private"), Qt::CaseInsensitive))
        co_return fallo(L("La plataforma de videos dice que esa playlist no existe: casi siempre es porque es "
                          "PRIVADA. Pídele al cliente que allí la cambie a «No listada» o «Pública» (Compartir → "
                          "visibilidad) y te mande el enlace otra vez."));

    co_return playlistVideos(corrida.salida, enlace);
}

LeerPlaylist::Resultado LeerPlaylist::playlistVideos(const QByteArray& salida, const QString& enlace)
{
    const auto noPude = [&enlace] { return videoIlegible(enlace); };
    const QJsonObject o = dic(salida);
    // The output of a single video has no "entries"; the list stays empty and the link is reported
    // as unreadable.
    const QList<QJsonObject> entradas = json::objetos(o.value(QStringLiteral("entries")));
    QList<TopItem> items;
    for (qsizetype k = 0; k < entradas.size(); ++k) {
        const QJsonObject& e = entradas.at(k);
        const QString titulo = json::texto(e, QStringLiteral("title")).value_or(QString());
        // The platform's placeholders for videos that cannot be seen; searching for them would
        // match unrelated songs.
        if (titulo.isEmpty() || titulo == u"[Private video]" || titulo == u"[Deleted video]")
            continue;
        // "channel" steps in only when "uploader" is missing; with neither, the artist can come
        // only from the title.
        const QString canal = json::texto(e, QStringLiteral("uploader"))
                                  .value_or(json::texto(e, QStringLiteral("channel")).value_or(QString()));
        const Cancion c = limpiarTitulo(titulo, canal);
        // A title that is all tags and separators ("Ana - ") leaves no song to look for.
        if (c.titulo.isEmpty())
            continue;
        // Like Spotify's, the number is the place among the entries, with gaps where one was
        // skipped.
        items.append(TopItem{k + 1, c.titulo, c.artista, std::nullopt});
    }
    if (items.isEmpty())
        return noPude();
    const QString nombre = json::texto(o, QStringLiteral("title")).value_or(L("Playlist importada"));
    return Playlist{nombre, kFuenteVideos, items};
}

QCoro::Task<std::optional<LeerPlaylist::Cancion>> LeerPlaylist::cancion(QString texto, QObject* dueno)
{
    static const QRegularExpression pistaSpotify(QStringLiteral("track/[A-Za-z0-9]+"));
    // Apple Music marks a song by its own path or, within an album's link, by the "i" parameter,
    // as in "/album/x/1?i=2".
    static const QRegularExpression pistaApple(QStringLiteral("/song/|[?&]i=\\d"));
    static const QRegularExpression pistaTidal(QStringLiteral("/track/\\d+"));
    static const QRegularExpression conLista(QStringLiteral("[?&]list="));
    const QString enlace = soloEnlace(texto);

    if (enlace.contains(sitio::spotify)) {
        // Without a track in the link nothing is fetched, and the function ends with nothing, so a
        // playlist link costs no request here.
        if (const QRegularExpressionMatch m = pistaSpotify.match(enlace); m.hasMatch()) {
            // Drops the six characters of "track/".
            const QUrl direccion(hostSpotify() + QStringLiteral("/embed/track/") + m.captured(0).mid(6));
            const std::optional<QString> pag = (co_await pagina(direccion)).texto;
            co_return pag ? cancionSpotify(*pag) : std::nullopt;
        }
    }

    if (enlace.contains(sitio::appleMusic) && pistaApple.match(enlace).hasMatch()) {
        const std::optional<QUrl> direccion = direccionApple(enlace);
        if (!direccion)
            co_return std::nullopt;
        const std::optional<QString> pag = (co_await pagina(*direccion)).texto;
        co_return pag ? cancionAppleMusic(*pag) : std::nullopt;
    }

    if (enlace.contains(sitio::tidal)) {
        if (const QRegularExpressionMatch m = pistaTidal.match(enlace); m.hasMatch()) {
            // Drops the seven characters of "/track/"; the number is used twice, for the address
            // and to find the song in the page's metadata.
            const QString id = m.captured(0).mid(7);
            const QUrl direccion(hostTidal() + QStringLiteral("/tracks/") + id);
            const std::optional<QString> pag = (co_await pagina(direccion)).texto;
            co_return cancionTidal(pag.value_or(QString()), id);
        }
    }

    // A video opened from within a list, "watch?v=abc&list=PL1", is left to leer(), which reads
    // the whole playlist.
    if ((enlace.contains(sitio::videos) || enlace.contains(sitio::videosCorto)) && !conLista.match(enlace).hasMatch()) {
        const std::optional<QUrl> url = direccionWeb(enlace);
        if (!url || !esDeVideos(*url))
            co_return std::nullopt;
        std::optional<Cancion> c = co_await cancionDeVideo(*url, dueno);
        co_return c;
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<LeerPlaylist::Cancion>> LeerPlaylist::cancionDeVideo(QUrl direccion, QObject* dueno)
{
    const QString texto = direccion.toString(QUrl::FullyEncoded);
    const Zenobra::Corrida corrida = co_await correrYtdlp(texto, dueno);
    // A run ended early may have printed only part of its JSON, so its output is not parsed.
    if (corrida.cortada)
        co_return std::nullopt;
    co_return cancionVideo(corrida.salida);
}

std::optional<LeerPlaylist::Cancion> LeerPlaylist::cancionSpotify(const QString& pagina)
{
    const std::optional<QJsonObject> entidad = entidadSpotify(pagina);
    if (!entidad)
        return std::nullopt;
    // "title" is used only when there is no "name" text at all; an empty "name" is kept and
    // refused below.
    const QString titulo = json::texto(*entidad, QStringLiteral("name"))
                               .value_or(json::texto(*entidad, QStringLiteral("title")).value_or(QString()));
    QStringList artistas;
    // A missing list counts as an empty one, and the song then has an empty artist. Several names
    // are joined, as in "Ana, Luis".
    for (const QJsonValue& a : entidad->value(QStringLiteral("artists")).toArray()) {
        if (const auto nombre = json::texto(a.toObject(), QStringLiteral("name")))
            artistas.append(*nombre);
    }
    if (titulo.isEmpty())
        return std::nullopt;
    return Cancion{titulo, artistas.join(QStringLiteral(", "))};
}

std::optional<LeerPlaylist::Cancion> LeerPlaylist::cancionAppleMusic(const QString& pagina)
{
    const std::optional<QString> og = tituloOg(pagina);
    if (!og)
        return std::nullopt;
    QString t = reemplazarTodo(*og, {{"&amp;", "&"}, {"&quot;", "\""}, {"&#39;", "'"}});
    // Done before the search for " by " and the ending, whose plain spaces would not match
    // non-breaking ones.
    t.replace(QChar(0x00A0), u' ');
    static const QString cola = QStringLiteral(" on Apple Music");
    static const QString por = QStringLiteral(" by ");
    // The last " by " is the one before the artist: "Stand by Me by Ana on Apple Music" gives
    // "Stand by Me" and "Ana".
    const qsizetype corte = t.lastIndexOf(por);
    // Without the ending the page is not taken as a song's. A position of -1 means there is no "
    // by ", and 0 would leave an empty title.
    if (!t.endsWith(cola) || corte <= 0)
        return std::nullopt;
    QString artista = t.mid(corte + por.size());
    artista.chop(cola.size());
    return Cancion{t.left(corte), artista};
}

std::optional<LeerPlaylist::Cancion> LeerPlaylist::cancionTidal(const QString& pagina, const QString& id)
{
    // An id that is not in the metadata gives an empty object, and so no title and no song.
    const QJsonObject pista = tidalMeta(pagina).value(id).toObject();
    const QString titulo = json::texto(pista, QStringLiteral("title")).value_or(QString());
    if (titulo.isEmpty())
        return std::nullopt;
    return Cancion{titulo, json::texto(pista, QStringLiteral("artist")).value_or(QString())};
}

std::optional<LeerPlaylist::Cancion> LeerPlaylist::cancionVideo(const QByteArray& salida)
{
    const QJsonObject o = dic(salida);
    const auto titulo = json::texto(o, QStringLiteral("title"));
    // A playlist's output has a title too, so the type must be looked at; output without a type is
    // accepted.
    if (!titulo || json::texto(o, QStringLiteral("_type")) == QStringLiteral("playlist"))
        return std::nullopt;
    const QString canal = json::texto(o, QStringLiteral("uploader"))
                              .value_or(json::texto(o, QStringLiteral("channel")).value_or(QString()));
    const Cancion c = limpiarTitulo(*titulo, canal);
    // The platform's own "track" and "artist" win over what was guessed from the title. Each falls
    // back by itself, so a real track name can go with a guessed artist.
    Cancion r{json::texto(o, QStringLiteral("track")).value_or(c.titulo),
              json::texto(o, QStringLiteral("artist")).value_or(c.artista)};
    if (r.titulo.isEmpty())
        return std::nullopt;
    return r;
}
