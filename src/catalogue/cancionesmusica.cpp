/*
 * Searches the music site for songs and turns its JSON answer into tracks. buscar() trims the
 * query, looks in a process-wide memo, posts the search when neither the memo nor a pause settles
 * it, and hands the body to temasDe(), which walks the JSON tree and lets cancion() accept or
 * reject each row it finds. The memo and the pause share one static object without a lock, so
 * callers must stay on one thread. A readable answer is stored, even an empty one; failures are
 * not, so a later call can ask again.
 */
#include "cancionesmusica.h"

#include "app/servicio.h"
#include "app/informacion.h"
#include "app/red.h"
#include "base/gestorred.h"
#include "base/json.h"
#include "base/reloj.h"
#include "catalogue/zenobra.h"

#include <QCoroNetworkReply>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr qint64 kVidaMs = 1800 * 1000;
constexpr qint64 kPausaMs = 600 * 1000;
constexpr int kMaxClaves = 300;
constexpr int kMaxTemas = 20;
constexpr int kTiempoLimiteMs = 10'000;

// What the site answered, per query key, and when it may be asked again after a refusal.
struct Memoria
{
    struct Entrada
    {
        QDateTime cuando;
        QList<Tema> temas;
    };
    QHash<QString, Entrada> hechas;
    QDateTime pausaHasta;

    // An entry is fresh while its age is below kVidaMs: at 1,799,999 ms it is returned, at
    // 1,800,000 ms it is not. A stale entry stays in the table until poner() overwrites it or
    // empties the table, so size() counts stale ones too.
    std::optional<QList<Tema>> leer(const QString& clave) const
    {
        const auto it = hechas.constFind(clave);
        if (it == hechas.cend() || it->cuando.msecsTo(Reloj::actual().ahora()) >= kVidaMs)
            return std::nullopt;
        return it->temas;
    }

    void poner(const QString& clave, const QList<Tema>& temas)
    {
        // Inserting under a key already present replaces the entry, which restarts its lifetime
        // without growing the table.
        hechas.insert(clave, Entrada{Reloj::actual().ahora(), temas});
        // Emptied whole, the new entry included: simpler than ageing out and rarely reached.
        if (hechas.size() > kMaxClaves)
            hechas.clear();
    }
};

Memoria& memoria()
{
    static Memoria m;
    return m;
}

// The tab is named apart because Unicode files it under control characters, not space separators.
// Line feeds are control characters too and are left out on purpose: QString::trimmed() would
// remove them, recortar() keeps them. A no-break space is a space separator, so it is trimmed.
bool esEspacio(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// Descends one key at a time; any missing key or a value that is not an object gives nothing.
std::optional<QJsonValue> camino(const QJsonValue& valor, std::initializer_list<const char*> claves)
{
    // The object test runs before each step down, not after the last, so the final value may be of
    // any type. A key that is present with null yields a null value, not nothing; callers
    // therefore check the type themselves.
    QJsonValue actual = valor;
    for (const char* clave : claves) {
        if (!actual.isObject())
            return std::nullopt;
        const QJsonObject o = actual.toObject();
        const QString k = QString::fromLatin1(clave);
        if (!o.contains(k))
            return std::nullopt;
        actual = o.value(k);
    }
    return actual;
}

// Folds a missing path and a value that json::texto() does not accept into one empty string, so
// callers need only test isEmpty().
QString textoEn(const QJsonValue& valor, std::initializer_list<const char*> claves)
{
    const auto v = camino(valor, claves);
    return v ? json::texto(*v).value_or(QString()) : QString();
}

const QRegularExpression& expresionDuracion()
{
    // Accepts one or two leading digits and then one or two groups of two: "3:21" and "1:02:33"
    // match, "321" and "3:2" do not. Static, so the pattern is built once.
    static const QRegularExpression re(QStringLiteral(R"(^\d{1,2}(:\d{2}){1,2}$)"));
    return re;
}

// Reads the pieces from the left, multiplying by 60 at each colon: "3:21" gives 3, then 3*60+21 =
// 201; "1:02:33" gives 1, 62, then 3753. A piece that is no number counts as 0, so callers match
// expresionDuracion() first.
double segundos(const QString& duracion)
{
    double valor = 0;
    for (const QString& pieza : duracion.split(u':', Qt::SkipEmptyParts)) {
        bool ok = false;
        const double n = pieza.toDouble(&ok);
        valor = valor * 60 + (ok ? n : 0);
    }
    return valor;
}

// The query travels as a JSON value in the body, so QJsonDocument escapes quotes and backslashes
// and the text needs no URL encoding.
QByteArray cuerpoDeBusqueda(const QString& texto)
{
    const QJsonObject cliente{
        {QStringLiteral("clientName"), QStringLiteral("WEB_REMIX")},
        {QStringLiteral("clientVersion"), QStringLiteral("1.20250922.03.00")},
        {QStringLiteral("hl"), QStringLiteral("es")},
        {QStringLiteral("gl"), QStringLiteral("US")},
    };
    const QJsonObject cuerpo{
        {QStringLiteral("context"), QJsonObject{{QStringLiteral("client"), cliente}}},
        {QStringLiteral("query"), texto},
        // The site's fixed "songs" filter, sent literally, percent signs included.
        {QStringLiteral("params"), QStringLiteral("EgWKAQIIAWoKEAkQBRAKEAMQBA%3D%3D")},
    };
    return QJsonDocument(cuerpo).toJson(QJsonDocument::Compact);
}

} // namespace

QString CancionesMusica::recortar(const QString& texto)
{
    qsizetype inicio = 0;
    qsizetype fin = texto.size();
    while (inicio < fin && esEspacio(texto.at(inicio)))
        ++inicio;
    // Stopping at inicio keeps a text of nothing but spaces from running past its start: both
    // indexes then meet and the result is empty. For "  ab " they end at 2 and 4, so mid(2, 2)
    // gives "ab".
    while (fin > inicio && esEspacio(texto.at(fin - 1)))
        --fin;
    return texto.mid(inicio, fin - inicio);
}

// buscar() builds its memo key with the same two steps; change both together or this stops naming
// the entry that was stored.
QString CancionesMusica::clave(const QString& texto)
{
    return recortar(texto).toLower();
}

QUrl CancionesMusica::origen()
{
    return QUrl(informacion::direccion(QStringLiteral("VRLNMusica"), QStringLiteral("https://music.youtube.com")));
}

void CancionesMusica::olvidar()
{
    memoria() = Memoria{};
}

// The text is taken by value because the coroutine outlives the caller's expression once it
// suspends. The memo is asked before the pause, so remembered answers are still served while the
// site is being left alone.
QCoro::Task<std::optional<QList<Tema>>> CancionesMusica::buscar(QString texto)
{
    const QString consulta = recortar(texto);
    // The length is measured after trimming, so " a " counts as 1 and is not sent.
    if (consulta.size() < 2 || sinRedSimulada())
        co_return std::nullopt;
    const QString k = consulta.toLower();
    // A remembered empty list is a hit as well: a query without songs is not sent again while its
    // entry is fresh.
    if (auto guardado = memoria().leer(k))
        co_return guardado;
    if (memoria().pausaHasta.isValid() && Reloj::actual().ahora() < memoria().pausaHasta)
        co_return std::nullopt;

    const QUrl raiz = origen();
    QUrl direccion = raiz;
    // setPath() and setQuery() replace whatever path and query the configured address carries; its
    // scheme, host and port are kept.
    direccion.setPath(QStringLiteral("/youtubei/v1/search"));
    direccion.setQuery(QStringLiteral("prettyPrint=false"));
    QNetworkRequest peticion(direccion);
    peticion.setTransferTimeout(kTiempoLimiteMs);
    peticion.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // An Origin header holds no path, so everything after the host and port is removed, the
    // closing slash included.
    peticion.setRawHeader("Origin", raiz.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment
                                                  | QUrl::StripTrailingSlash)
                                        .toUtf8());
    peticion.setRawHeader("Accept-Language", "es-US,es;q=0.9,en;q=0.8");
    peticion.setRawHeader("User-Agent", "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 "
                                        "(KHTML, like Gecko) Chrome/128.0 Safari/537.36");

    // The smart pointer owns the reply across the wait, so each later co_return hands it to
    // BorrarLuego without a call of its own.
    std::unique_ptr<QNetworkReply, BorrarLuego> respuesta(gestorRed().post(peticion, cuerpoDeBusqueda(consulta)));
    co_await respuesta.get();

    // The attribute is invalid when no HTTP status arrived, for instance after a timeout or a
    // failed connection. That is neither a refusal nor an answer: no pause starts and nothing is
    // stored.
    const QVariant estado = respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!estado.isValid())
        co_return std::nullopt;
    const int codigo = estado.toInt();
    if (codigo == 403 || codigo == 429) {
        // The pause counts from the moment the refusal is handled and holds for every query, not
        // just this one. Other error codes leave pausaHasta as it is.
        memoria().pausaHasta = Reloj::actual().ahora().addMSecs(kPausaMs);
        co_return std::nullopt;
    }
    if (codigo != 200)
        co_return std::nullopt;

    const std::optional<QList<Tema>> leidos = temasDe(respuesta->readAll());
    if (!leidos)
        co_return std::nullopt;
    const QList<Tema>& temas = *leidos;
    // The request keeps the query's capitals but the key does not, so "Salsa" and "salsa" share
    // one entry.
    memoria().poner(k, temas);
    co_return temas;
}

std::optional<QList<Tema>> CancionesMusica::temasDe(const QByteArray& cuerpo)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(cuerpo, &error);
    if (error.error != QJsonParseError::NoError || doc.isNull())
        return std::nullopt;
    const QJsonValue raizJson = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());

    // Depth first with an explicit stack; children are pushed last-first so the first is visited
    // first, which keeps the rows in document order.
    QList<Tema> temas;
    QSet<QString> vistos;
    std::vector<QJsonValue> pila{raizJson};
    while (!pila.empty()) {
        // Tested before each value is taken, so the walk ends as soon as the 20th song is in and
        // the rest of the tree is left unread.
        if (temas.size() >= kMaxTemas)
            break;
        const QJsonValue valor = pila.back();
        pila.pop_back();
        if (valor.isObject()) {
            const QJsonObject o = valor.toObject();
            const QJsonValue fila = o.value(QStringLiteral("musicResponsiveListItemRenderer"));
            // A row is not searched further, whether cancion() accepted it or not; the continue
            // keeps its inner objects off the stack. If the key holds something other than an
            // object, the value is walked like any other.
            if (fila.isObject()) {
                if (auto t = cancion(fila.toObject()); t && !vistos.contains(t->id)) {
                    vistos.insert(t->id);
                    temas.append(*t);
                }
                continue;
            }
            // Pushed backwards because the stack returns the last pushed first: for A, B, C the
            // pushes are C, B, A and A is read next.
            for (auto it = o.end(); it != o.begin();) {
                --it;
                pila.push_back(it.value());
            }
        } else if (valor.isArray()) {
            const QJsonArray a = valor.toArray();
            for (qsizetype i = a.size(); i > 0; --i)
                pila.push_back(a.at(i - 1));
        }
    }
    return temas;
}

// Applies its tests in order of need: a valid video id, the song kind, then a title; failing one
// drops the row. Artists and duration are optional and end up empty or 0.
std::optional<Tema> CancionesMusica::cancion(const QJsonObject& fila)
{
    const QJsonValue r(fila);
    const auto verEndpoint = camino(r, {"overlay", "musicItemThumbnailOverlayRenderer", "content",
                                        "musicPlayButtonRenderer", "playNavigationEndpoint", "watchEndpoint"});
    // An empty object stands in for a missing endpoint so that the lookups below simply find
    // nothing. Such a row may still get an id from playlistItemData, but it then fails the kind
    // test.
    const QJsonValue endpoint = verEndpoint && verEndpoint->isObject() ? *verEndpoint : QJsonValue(QJsonObject());

    const auto idDelEndpoint = camino(endpoint, {"videoId"});
    const QString id = idDelEndpoint && idDelEndpoint->isString() ? idDelEndpoint->toString()
                                                                 : textoEn(r, {"playlistItemData", "videoId"});
    static const QRegularExpression idValido(QStringLiteral("^[A-Za-z0-9_-]{11}$"));
    // The size test is not redundant: in this pattern "$" also matches before a final line feed,
    // so an id of 11 characters plus a line feed would pass the expression alone.
    if (id.size() != 11 || !idValido.match(id).hasMatch())
        return std::nullopt;

    // Only a song's audio item; music videos, uploads and other kinds are not songs here.
    const auto tipo = camino(endpoint, {"watchEndpointMusicSupportedConfigs", "watchEndpointMusicConfig",
                                        "musicVideoType"});
    if (!tipo || *tipo != QJsonValue(QStringLiteral("MUSIC_VIDEO_TYPE_ATV")))
        return std::nullopt;

    QList<QJsonArray> columnas;
    const QJsonValue flex = fila.value(QStringLiteral("flexColumns"));
    if (flex.isArray()) {
        const QJsonArray a = flex.toArray();
        const bool todosObjetos = std::all_of(a.begin(), a.end(), [](const QJsonValue& v) { return v.isObject(); });
        if (todosObjetos) {
            for (const QJsonValue& columna : a) {
                const auto runs = camino(columna, {"musicResponsiveListItemFlexColumnRenderer", "text", "runs"});
                bool validas = runs && runs->isArray();
                if (validas) {
                    const QJsonArray ra = runs->toArray();
                    validas = std::all_of(ra.begin(), ra.end(), [](const QJsonValue& v) { return v.isObject(); });
                }
                // An unusable column is kept as an empty array instead of being skipped, because
                // columns are read by position: 0 is the title, 1 holds artists and duration.
                // Skipping one would shift the others.
                columnas.append(validas ? runs->toArray() : QJsonArray());
            }
        }
    }
    const auto texto = [](const QJsonValue& run) { return textoEn(run, {"text"}); };

    if (columnas.isEmpty())
        return std::nullopt;
    QString titulo;
    for (const QJsonValue& run : columnas.first())
        titulo += texto(run);
    if (titulo.isEmpty())
        return std::nullopt;

    QStringList artistas;
    QString duracion;
    const QJsonArray segunda = columnas.size() > 1 ? columnas.at(1) : QJsonArray();
    for (const QJsonValue& run : segunda) {
        const QString pagina = textoEn(run, {"navigationEndpoint", "browseEndpoint",
                                             "browseEndpointContextSupportedConfigs",
                                             "browseEndpointContextMusicConfig", "pageType"});
        if (pagina == u"MUSIC_PAGE_TYPE_ARTIST" || pagina == u"MUSIC_PAGE_TYPE_USER_CHANNEL") {
            artistas.append(texto(run));
        } else {
            // Plain runs such as separators or an album name fail the pattern and are ignored. If
            // several runs look like a duration, the last one stays.
            const QString limpio = recortar(texto(run));
            if (expresionDuracion().match(limpio).hasMatch())
                duracion = limpio;
        }
    }
    if (artistas.isEmpty()) {
        // Rows without artist links: "Artist • Album • 3:21" in one text.
        QString junto;
        for (const QJsonValue& run : segunda)
            junto += texto(run);
        QStringList piezas;
        for (const QString& p : junto.split(QChar(0x2022), Qt::SkipEmptyParts))
            piezas.append(recortar(p));
        // value(0) gives an empty string when there are no pieces, where first() would need a
        // non-empty list; the empty entry is removed below, before the join.
        artistas = QStringList{piezas.value(0)};
        if (duracion.isEmpty() && !piezas.isEmpty() && expresionDuracion().match(piezas.last()).hasMatch())
            duracion = piezas.last();
    }
    artistas.removeAll(QString());

    Tema t;
    // Catalogo::mezclar() cuts exactly two characters to get the video id back, so this prefix
    // must keep its length.
    t.id = QStringLiteral("a_") + id;
    t.origen = Origen::zenobra;
    t.titulo = titulo;
    t.artista = artistas.join(QStringLiteral(", "));
    t.genero = QStringLiteral("Zenobra");
    t.bpm = 0;
    t.portada = Zenobra::portada(id);
    t.esVideo = false;
    t.ext = QStringLiteral("m4a");
    t.duracion = duracion.isEmpty() ? 0 : segundos(duracion);
    return t;
}
