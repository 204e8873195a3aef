// Chart and playlist items, known only by title and artist, matched to playable tracks: the public
// top-songs chart, the pool's audio of a song, the song's original audio and official videos on the
// video platform (searched with the engine's yt-dlp), and the other versions of a song.
#include "catalogue/catalogo.h"

#include "app/informacion.h"
#include "app/idioma.h"
#include "app/servicio.h"
#include "base/json.h"
#include "catalogue/plegar.h"
#include "catalogue/zenobra.h"

#include <QJsonArray>
#include <QPointer>
#include <QSet>
#include <QStringView>

#include <algorithm>
#include <array>

namespace {

// Words that mark an upload as something other than the song itself. Folded, lower case.
constexpr std::array<QStringView, 18> kExclusionesAudio{u"live", u"en vivo", u"vivo", u"concierto", u"concert",
    u"festival", u"karaoke", u"cover", u"remix", u"reaccion", u"reaction", u"tutorial", u"instrumental", u"sped up",
    u"slowed", u"8d", u"tiktok", u"short"};
constexpr std::array<QStringView, 2> kAudioOficial{u"official audio", u"audio oficial"};
constexpr std::array<QStringView, 3> kRemasterAudio{u"remaster", u"remasterizado", u"restaurado"};
constexpr std::array<QStringView, 4> kLetra{u"lyric", u"letra", u"visualizer", u"visualizador"};
constexpr std::array<QStringView, 1> kPalabraVideo{u"video"};
constexpr std::array<QStringView, 18> kExclusionesVideo{u"lyric", u"letra", u"visualizer", u"visualizador", u"audio",
    u"art track", u"karaoke", u"cover", u"reaccion", u"reaction", u"tutorial", u"remix", u"instrumental", u"sped up",
    u"slowed", u"8d", u"tiktok", u"short"};
constexpr std::array<QStringView, 7> kEnVivo{
    u"live", u"en vivo", u"vivo", u"concierto", u"concert", u"festival", u"tour"};
constexpr std::array<QStringView, 6> kRemasterVideo{
    u"remaster", u"remasterizado", u"4k", u"hd", u"restaurado", u"restored"};
constexpr std::array<QStringView, 5> kVideoOficial{
    u"official video", u"video oficial", u"videoclip", u"video clip", u"music video"};
constexpr std::array<QStringView, 23> kPenalizadas{u"live", u"en vivo", u"vivo", u"cover", u"lyric", u"letra", u"remix",
    u"karaoke", u"especial", u"reaccion", u"reaction", u"tutorial", u"instrumental", u"concierto", u"concert",
    u"acustico", u"acoustic", u"sped up", u"slowed", u"8d", u"tiktok", u"visualizador", u"visualizer"};

// A yt-dlp run is a search: it gets a search's time limit, not the default one of a fetch.
constexpr auto kLimiteBusqueda = Zenobra::kLimiteBuscar;

// The texts of an item that the rules compare, computed once per call.
struct TextosItem
{
    // The title up to the first " (": "Song (feat. Other)" is "Song".
    QString tituloCorto;
    // Folded short title: the base title every candidate title is compared with.
    QString base;
    // The artist up to the first ",", as the pool is queried (neither folded nor trimmed).
    QString artistaConsulta;
    // The main artist (up to the first "," or "&") trimmed, folded, without spaces.
    QString artistaCompacto;
    // The main artist folded, " y " as one space, trimmed.
    QString artistaClave;
};

QString antesDe(const QString& texto, QStringView separador)
{
    const qsizetype i = texto.indexOf(separador);
    return i < 0 ? texto : texto.left(i);
}

TextosItem textosDe(const TopItem& item)
{
    TextosItem x;
    x.tituloCorto = antesDe(item.titulo, u" (");
    x.base = plegar(x.tituloCorto);
    x.artistaConsulta = antesDe(item.artista, u",");
    const QString principal = antesDe(antesDe(item.artista, u","), u"&");
    x.artistaCompacto = plegar(principal.trimmed()).remove(u' ');
    x.artistaClave = plegar(principal).replace(QStringLiteral(" y "), QStringLiteral(" ")).trimmed();
    return x;
}

// The pool's query for an item: the first artist and the folded title.
QString consultaPool(const TextosItem& x)
{
    return x.artistaConsulta + u' ' + x.base;
}

// One title contains the other, folded.
bool coincideTitulo(const Tema& t, const TextosItem& x)
{
    const QString titulo = plegar(t.titulo);
    return contiene(titulo, x.base) || contiene(x.base, titulo);
}

// Some word occurs in the text and not in the song's own title: a word the title carries never counts.
template <std::size_t N>
bool tiene(const QString& texto, const std::array<QStringView, N>& palabras, const QString& base)
{
    return std::any_of(
        palabras.begin(), palabras.end(), [&](QStringView p) { return texto.contains(p) && !base.contains(p); });
}

// The pool's preference among versions of one song: clean first, explicit last.
int peso(const QString& version)
{
    const QString v = version.toLower();
    if (v.contains(u"clean"))
        return 0;
    if (v.contains(u"original"))
        return 1;
    if (v.isEmpty())
        return 2;
    if (v.contains(u"dirty") || v.contains(u"explicit"))
        return 4;
    return 3;
}

std::optional<Tema> delPool(const QList<Tema>& temas, const TextosItem& x)
{
    std::optional<Tema> mejor;
    for (const Tema& t : temas) {
        if (t.esKaraoke() || t.esVideo || t.ext.toLower() != u"mp3" || !coincideTitulo(t, x))
            continue;
        const QString artista = plegar(t.artista).remove(u' ');
        if (!contiene(artista, x.artistaCompacto) && !contiene(x.artistaCompacto, artista))
            continue;
        if (!mejor || peso(t.version) < peso(mejor->version))
            mejor = t;
    }
    return mejor;
}

std::optional<Tema> primeroQueCoincide(const QList<Tema>& temas, const TextosItem& x)
{
    for (const Tema& t : temas) {
        if (!t.esKaraoke() && coincideTitulo(t, x))
            return t;
    }
    return std::nullopt;
}

// One entry of yt-dlp's flat search that names a video.
struct Candidato
{
    QString id;
    QString titulo;
    QString canal;
    double duracion = 0;
    qint64 vistas = 0;
};

QList<Candidato> candidatosDe(const QString& salida)
{
    QList<Candidato> r;
    const QJsonValue entradas = dic(salida.toUtf8()).value(QStringLiteral("entries"));
    for (const QJsonValue& v : entradas.toArray()) {
        if (!v.isObject())
            continue;
        const QJsonObject o = v.toObject();
        // Channels and playlists have ids of other lengths.
        const auto id = json::texto(o, QStringLiteral("id"));
        if (!id || id->size() != 11)
            continue;
        Candidato c;
        c.id = *id;
        c.titulo = plegar(json::texto(o, QStringLiteral("title")).value_or(QString()));
        const auto canal = json::texto(o, QStringLiteral("channel"));
        c.canal = plegar(canal ? *canal : json::texto(o, QStringLiteral("uploader")).value_or(QString()));
        c.duracion = json::numero(o, QStringLiteral("duration")).value_or(0);
        c.vistas = json::enteroEstricto(o, QStringLiteral("view_count")).value_or(0);
        r.append(c);
    }
    return r;
}

// The artist's own channel (its compact name inside the channel's), or a VEVO channel that starts
// like the artist; the song's title inside the upload's; none of the search's unwanted words.
template <std::size_t N>
bool pasaFiltro(const Candidato& c, const TextosItem& x, const std::array<QStringView, N>& exclusiones)
{
    const QString canalCompacto = QString(c.canal).remove(u' ');
    const bool delArtista = contiene(canalCompacto, x.artistaCompacto)
        || (c.canal.contains(u"vevo") && contiene(canalCompacto, x.artistaCompacto.left(6)));
    return delArtista && contiene(c.titulo, x.base) && !tiene(c.titulo, exclusiones, x.base);
}

Tema temaDelMotor(const QString& id, const TopItem& item, const Candidato& c)
{
    Tema t;
    t.id = id;
    t.origen = Origen::zenobra;
    t.titulo = item.titulo;
    t.artista = item.artista;
    t.genero = QStringLiteral("Zenobra");
    t.portada = Zenobra::portada(c.id);
    t.duracion = std::max(0.0, c.duracion);
    return t;
}

// The search text of yt-dlp: "ytsearch15:" can never be read as an option, whatever the item holds.
QStringList busqueda(const TopItem& item, QStringView prefijo, QStringView sufijo)
{
    return {QStringLiteral("--flat-playlist"), QStringLiteral("-J"),
        QString(prefijo + item.artista + u' ' + item.titulo + sufijo)};
}

std::optional<Tema> audioDe(const QString& salida, const TopItem& item)
{
    const TextosItem x = textosDe(item);
    std::optional<Candidato> mejor;
    int puntosMejor = 0;
    for (const Candidato& c : candidatosDe(salida)) {
        // Longer than a song: a mix, a full album or a concert.
        if (!pasaFiltro(c, x, kExclusionesAudio) || c.duracion >= 900)
            continue;
        int puntos = 10;
        if (c.canal.endsWith(u"- topic") || c.titulo == x.base)
            puntos += 4;
        if (tiene(c.titulo, kAudioOficial, x.base))
            puntos += 4;
        if (tiene(c.titulo, kRemasterAudio, x.base))
            puntos += 3;
        if (tiene(c.titulo, kLetra, x.base))
            puntos -= 2;
        if (tiene(c.titulo, kPalabraVideo, x.base))
            puntos -= 3;
        if (!mejor || puntos > puntosMejor || (puntos == puntosMejor && c.vistas > mejor->vistas)) {
            mejor = c;
            puntosMejor = puntos;
        }
    }
    if (!mejor)
        return std::nullopt;
    Tema t = temaDelMotor(QStringLiteral("a_") + mejor->id, item, *mejor);
    t.ext = QStringLiteral("m4a");
    return t;
}

QList<Tema> videosDe(const QString& salida, const TopItem& item, int maximo)
{
    const TextosItem x = textosDe(item);
    struct Elegido
    {
        Tema tema;
        int puntos;
        qint64 vistas;
    };
    QList<Elegido> elegidos;
    for (const Candidato& c : candidatosDe(salida)) {
        if (!pasaFiltro(c, x, kExclusionesVideo))
            continue;
        const bool oficial = tiene(c.titulo, kVideoOficial, x.base);
        const bool remaster = tiene(c.titulo, kRemasterVideo, x.base);
        const bool vivo = tiene(c.titulo, kEnVivo, x.base);
        // An upload titled with the bare song title scores 2: most often an audio in disguise.
        const int puntos = (oficial ? 5 : 0) + (remaster ? 4 : 0) + (vivo ? 0 : 2) + (c.titulo != x.base ? 8 : 0);
        if (puntos < 3)
            continue;
        Tema t = temaDelMotor(c.id, item, c);
        t.esVideo = true;
        t.ext = QStringLiteral("mp4");
        if (remaster)
            t.version = vivo ? L("En vivo · remasterizado") : L("Video remasterizado");
        else
            t.version = vivo ? L("Video en vivo") : L("Video oficial");
        elegidos.append({std::move(t), puntos, c.vistas});
    }
    std::stable_sort(elegidos.begin(), elegidos.end(), [](const Elegido& a, const Elegido& b) {
        return a.puntos != b.puntos ? a.puntos > b.puntos : a.vistas > b.vistas;
    });
    QList<Tema> r;
    for (qsizetype i = 0; i < elegidos.size() && i < maximo; ++i)
        r.append(elegidos.at(i).tema);
    return r;
}

} // namespace

// --- The chart ---------------------------------------------------------------------------------------

QString Catalogo::hostTop()
{
    return informacion::direccion(QStringLiteral("VRLNTop"), QStringLiteral("https://itunes.apple.com"));
}

QList<TopItem> Catalogo::topDe(const QJsonObject& respuesta)
{
    const auto etiqueta = [](const QJsonValue& v) { return json::texto(v.toObject(), QStringLiteral("label")); };
    QList<TopItem> items;
    const QJsonObject feed = respuesta.value(QStringLiteral("feed")).toObject();
    const QList<QJsonObject> entradas = json::objetos(feed.value(QStringLiteral("entry")));
    for (qsizetype i = 0; i < entradas.size(); ++i) {
        const QJsonObject& e = entradas.at(i);
        TopItem item;
        item.id = i + 1;
        item.titulo = etiqueta(e.value(QStringLiteral("im:name"))).value_or(QString());
        item.artista = etiqueta(e.value(QStringLiteral("im:artist"))).value_or(QString());
        // The last image is the largest variant; its address asks for a larger one still.
        const QJsonArray imagenes = e.value(QStringLiteral("im:image")).toArray();
        if (!imagenes.isEmpty()) {
            if (auto portada = etiqueta(imagenes.last()))
                item.portada = portada->replace(QStringLiteral("170x170bb"), QStringLiteral("600x600bb"));
        }
        items.append(item);
    }
    return items;
}

QCoro::Task<QList<TopItem>> Catalogo::topLatino()
{
    // A copy: QCoro moves from what co_return names, and the kept chart must stay for later calls.
    if (m_cacheTop)
        co_return QList<TopItem>(*m_cacheTop);
    QPointer<Catalogo> yo(this);
    // A public feed: a plain GET without the member's token.
    const QUrl url(hostTop() + QStringLiteral("/us/rss/topsongs/limit=50/genre=12/json"));
    const Respuesta r = co_await pedir(url);
    QList<TopItem> items = topDe(dic(r.cuerpo));
    // An empty answer is not kept: the next call asks again.
    if (yo && !items.isEmpty())
        m_cacheTop = items;
    co_return items;
}

// --- Items to tracks ---------------------------------------------------------------------------------

QCoro::Task<std::optional<Tema>> Catalogo::resolverPoolDeLista(TopItem item)
{
    const TextosItem x = textosDe(item);
    const QString consulta = consultaPool(x);
    const QList<Tema> temas = co_await temasDePool(std::nullopt, consulta, 20);
    co_return delPool(temas, x);
}

QCoro::Task<std::optional<Tema>> Catalogo::resolver(TopItem item)
{
    QPointer<Catalogo> yo(this);
    const TextosItem x = textosDe(item);
    const QString texto = item.artista + u' ' + x.tituloCorto;
    const QList<Tema> delMotor = co_await temasDeZenobra(texto, true);
    if (auto t = primeroDelMotor(delMotor))
        co_return t;
    if (!yo)
        co_return std::nullopt;
    const QString consulta = consultaPool(x);
    const QList<Tema> pool = co_await temasDePool(std::nullopt, consulta, 10);
    co_return primeroQueCoincide(pool, x);
}

QCoro::Task<std::optional<Tema>> Catalogo::resolverFonarium(TopItem item)
{
    QPointer<Catalogo> yo(this);
    if (auto original = co_await audioOriginal(item))
        co_return original;
    if (!yo)
        co_return std::nullopt;
    const QString texto = item.artista + u' ' + item.titulo;
    const QList<Tema> delMotor = co_await temasDeZenobra(texto, true);
    QList<Tema> audios;
    for (const Tema& t : delMotor) {
        if (!t.esKaraoke() && !t.esVideo)
            audios.append(t);
    }
    if (auto t = mejorOriginal(audios, item))
        co_return t;
    if (!yo)
        co_return std::nullopt;
    const std::optional<Tema> otro = co_await resolver(item);
    co_return otro;
}

std::optional<Tema> Catalogo::mejorOriginal(const QList<Tema>& candidatos, const TopItem& item)
{
    const TextosItem x = textosDe(item);
    // Nothing when the track is not the item's song by this artist; a score otherwise.
    const auto puntos = [&x](const Tema& t) -> std::optional<int> {
        const QString artista = plegar(t.artista);
        if (!contiene(artista, x.artistaClave)
            && !contiene(x.artistaClave, QString(artista).remove(QStringLiteral(" - topic"))))
            return std::nullopt;
        const QString titulo = plegar(t.titulo);
        if (!contiene(titulo, x.base) && !contiene(x.base, titulo))
            return std::nullopt;
        int p = 10;
        for (const QStringView palabra : kPenalizadas) {
            if (titulo.contains(palabra) && !x.base.contains(palabra))
                p -= 8;
        }
        if (titulo.contains(u"oficial") || titulo.contains(u"official"))
            p += 3;
        if (titulo == x.base)
            p += 2;
        return p;
    };
    std::optional<Tema> mejor;
    int puntosMejor = 0;
    for (const Tema& t : candidatos) {
        const auto p = puntos(t);
        if (p && *p > puntosMejor) {
            mejor = t;
            puntosMejor = *p;
        }
    }
    return mejor;
}

QCoro::Task<QList<Tema>> Catalogo::variaciones(TopItem item, std::optional<Tema> sin)
{
    const TextosItem x = textosDe(item);
    // Both searches start now and run at the same time.
    const QString consulta = consultaPool(x);
    auto delPoolTarea = temasDePool(std::nullopt, consulta, 40);
    auto videosTarea = videosOriginales(item, 4);
    const QList<Tema> pool = co_await std::move(delPoolTarea);
    QList<Tema> lista = co_await std::move(videosTarea);
    for (const Tema& t : pool) {
        if (!t.esKaraoke() && coincideTitulo(t, x))
            lista.append(t);
    }
    QList<Tema> r;
    QSet<QString> vistas;
    for (const Tema& t : std::as_const(lista)) {
        if ((sin && t == *sin) || vistas.contains(t.clave()))
            continue;
        vistas.insert(t.clave());
        r.append(t);
    }
    co_return r;
}

// --- The video platform's originals ---------------------------------------------------------------

QCoro::Task<std::optional<Tema>> Catalogo::audioOriginal(TopItem item)
{
    const QStringList argumentos = busqueda(item, u"ytsearch15:", u" audio");
    const QString salida = co_await Zenobra::ytdlp(argumentos, kLimiteBusqueda);
    co_return audioDe(salida, item);
}

QCoro::Task<QList<Tema>> Catalogo::videosOriginales(TopItem item, int maximo)
{
    const QStringList argumentos = busqueda(item, u"ytsearch20:", u" video");
    const QString salida = co_await Zenobra::ytdlp(argumentos, kLimiteBusqueda);
    co_return videosDe(salida, item, maximo);
}

std::optional<Tema> Catalogo::primeroDelMotor(const QList<Tema>& temas)
{
    std::optional<Tema> video;
    for (const Tema& t : temas) {
        if (t.esKaraoke())
            continue;
        if (!t.esVideo)
            return t;
        if (!video)
            video = t;
    }
    return video;
}
