/*
 * Finds an artist's genre through the iTunes search and remembers the answer in the settings.
 * asegurar() normalises the name, joins the lookup already running for it or starts one, and waits
 * on a gate that opens at the lookup's end or at the caller's time limit. buscarYGuardar() runs
 * apart from its callers: it stores a usable answer, takes the lookup off the running list and
 * opens the waiting gates. conocido() reads only the cache. The coroutines share the state by
 * pointer, so they can outlive the instance that started them.
 */
#include "generosartista.h"

#include "app/claves.h"
#include "app/servicio.h"
#include "app/informacion.h"
#include "app/red.h"
#include "base/esperas.h"
#include "base/gestorred.h"
#include "base/json.h"
#include "base/reloj.h"
#include "catalogue/cancionesmusica.h"
#include "base/programa.h"

#include <QCoroNetworkReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Longer than the 2 seconds asegurar() waits by default, so a slow lookup can still fill the cache
// after its caller has moved on.
constexpr int kTiempoLimiteMsGeneros = 12'000;

// One wait of asegurar(): opened by its own timer or by the end of the lookup, whichever is first.
struct Compuerta
{
    // Goes from false to true once. The timer and the lookup may both call abrir(), and this flag
    // keeps the coroutine from being resumed twice.
    bool abierta = false;
    std::coroutine_handle<> mango;
};

void abrir(const std::shared_ptr<Compuerta>& c)
{
    if (c->abierta)
        return;
    // Set even when no coroutine has parked yet: there is no handle to resume then, and the flag
    // is what tells a later wait that the gate is open.
    c->abierta = true;
    // From the event loop, so whoever opens it finishes first.
    if (c->mango)
        reanudarLuego(c->mango);
}

// Takes a bare pointer, so the caller must keep the gate alive while it is parked; asegurar() does
// so with its local shared pointer.
auto esperarCompuerta(Compuerta* c)
{
    return aparcarSalvo([c] { return c->abierta; }, [c](std::coroutine_handle<> mango) { c->mango = mango; });
}

struct Busqueda
{
    bool terminada = false;
    // One gate for each waiting call. They are weak because a wait that timed out needs no waking:
    // its gate goes once asegurar() and temporizador() have let go of it.
    std::vector<std::weak_ptr<Compuerta>> compuertas;
};

QCoro::Task<> temporizador(std::shared_ptr<Compuerta> c, std::chrono::milliseconds espera)
{
    const bool cumplida = co_await Reloj::actual().esperar(espera);
    if (!cumplida)
        co_return;
    abrir(c);
}

QString hostGeneros()
{
    return informacion::direccion(QStringLiteral("VRLNGeneros"), QStringLiteral("https://itunes.apple.com"));
}

QHash<QString, QString> cargar()
{
    const QVariantMap guardado = Preferencias::shared().valor(claves::generosArtista);
    QHash<QString, QString> cache;
    for (auto it = guardado.cbegin(); it != guardado.cend(); ++it) {
        // One value of another kind means the whole store is not ours to trust.
        if (it.value().typeId() != QMetaType::QString)
            return {};
        cache.insert(it.key(), it.value().toString());
    }
    return cache;
}

void guardar(const QHash<QString, QString>& cache)
{
    QVariantMap mapa;
    for (auto it = cache.cbegin(); it != cache.cend(); ++it)
        mapa.insert(it.key(), it.value());
    Preferencias::shared().fijar(claves::generosArtista, mapa);
}

} // namespace

struct GenerosArtista::Estado
{
    // Normalised artist to genre. An empty genre is a stored answer too: it records that the
    // lookup gave none, so the artist is not asked for again.
    QHash<QString, QString> cache;
    // Normalised artist to running lookup, which lets a second request for the same artist join
    // the first.
    QHash<QString, std::shared_ptr<Busqueda>> buscando;
};

namespace {

QCoro::Task<> buscarYGuardar(std::shared_ptr<GenerosArtista::Estado> e, QString nombre, QString clave,
                             std::shared_ptr<Busqueda> b)
{
    const auto genero = co_await GenerosArtista::preguntarApple(nombre);
    // A missing answer is not stored, so the key stays out of the cache and a later asegurar()
    // starts a new lookup.
    if (genero) {
        e->cache.insert(clave, *genero);
        guardar(e->cache);
    }
    // Removing the entry does not destroy the lookup, since this coroutine holds its own pointer
    // to it. There is no suspension from here to the end, so no caller can join between the
    // removal and the opening of the gates.
    e->buscando.remove(clave);
    b->terminada = true;
    for (const auto& debil : b->compuertas) {
        if (auto c = debil.lock())
            abrir(c);
    }
}

} // namespace

GenerosArtista& GenerosArtista::shared()
{
    return Programa::de<GenerosArtista>();
}

GenerosArtista::GenerosArtista() : m(std::make_shared<Estado>())
{
    m->cache = cargar();
}

GenerosArtista::~GenerosArtista() = default;

// For example, "R&B Trío" becomes "r b trio". The result is both the cache key and the form in
// which API names are compared, so changing the rule orphans the answers already saved.
QString GenerosArtista::norm(const QString& texto)
{
    // Diacritics go with the decomposition: "ñ" becomes "n" plus a combining tilde, then "n".
    const QString descompuesto = texto.normalized(QString::NormalizationForm_D);
    QString plegado;
    plegado.reserve(descompuesto.size());
    for (const char32_t c : descompuesto.toUcs4()) {
        // Marks have to go before the words are split: a combining mark is no letter, so "niño"
        // would otherwise end up as "nin o".
        const auto categoria = QChar::category(c);
        if (categoria == QChar::Mark_NonSpacing || categoria == QChar::Mark_Enclosing)
            continue;
        plegado += QString::fromUcs4(&c, 1);
    }
    plegado = plegado.toCaseFolded().toLower();

    QStringList palabras;
    QString palabra;
    for (const char32_t c : plegado.toUcs4()) {
        if (QChar::isLetterOrNumber(c)) {
            palabra += QString::fromUcs4(&c, 1);
        } else if (!palabra.isEmpty()) {
            palabras.append(palabra);
            palabra.clear();
        }
    }
    if (!palabra.isEmpty())
        palabras.append(palabra);
    return palabras.join(u' ');
}

QString GenerosArtista::artista(const Tema& tema)
{
    QString a = tema.artista;
    // A track titled "Grupo Sol - Luna" without an artist gives "Grupo Sol". Without the separator
    // the name stays empty, and asegurar() then asks nothing.
    if (a.isEmpty()) {
        const qsizetype guion = tema.titulo.indexOf(QStringLiteral(" - "));
        if (guion >= 0)
            a = tema.titulo.left(guion);
    }
    for (const char16_t* quitar : {u" - Topic", u"VEVO", u"Vevo", u" Official", u"Oficial", u"Music"})
        a.remove(QString::fromUtf16(quitar), Qt::CaseSensitive);
    // The leftmost separator decides: "Sol feat. Luna & Mar" is cut to "Sol". The spaces around
    // the words keep an "x" or "y" inside a name from cutting it.
    static const QRegularExpression otro(QStringLiteral(R"(,| ft\.? | feat\.? | featuring | x | & | y | vs\.? )"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = otro.match(a);
    if (m.hasMatch())
        a = a.left(m.capturedStart());
    return CancionesMusica::recortar(a);
}

// Keys must be written in lower case, because generoDe() lower-cases the API's genre before
// looking it up here.
const QHash<QString, QString>& GenerosArtista::mapa()
{
    static const QHash<QString, QString> tabla = [] {
        const std::initializer_list<std::pair<const char*, const char*>> filas = {
            {"hip-hop/rap", "Hip-Hop"},
            {"rap", "Hip-Hop"},
            {"hip-hop", "Hip-Hop"},
            {"r&b/soul", "Hip-Hop"},
            {"contemporary r&b", "Hip-Hop"},
            {"soul", "Hip-Hop"},
            {"trap", "Trap"},
            {"dance", "EDM"},
            {"electronic", "Electronica"},
            {"house", "EDM"},
            {"techno", "Electronica"},
            {"electronica", "Electronica"},
            {"edm", "EDM"},
            {"afro house", "Afro House"},
            {"pop", "Pop"},
            {"k-pop", "Pop"},
            {"singer/songwriter", "Pop"},
            {"rock", "Rock"},
            {"alternative", "Rock"},
            {"hard rock", "Rock"},
            {"metal", "Rock"},
            {"indie rock", "Rock"},
            {"reggae", "Reggae"},
            {"dancehall", "Dancehall"},
            {"afrobeats", "Afrobeat"},
            {"afro-beat", "Afrobeat"},
            {"afro-pop", "Afrobeat"},
            {"african", "Afrobeat"},
            {"amapiano", "Afro House"},
            {"latin", "Pop Latino"},
            {"pop latino", "Pop Latino"},
            {"latin pop", "Pop Latino"},
            {"urbano latino", "Reggaeton"},
            {"latin urban", "Reggaeton"},
            {"reggaeton y hip-hop", "Reggaeton"},
            {"reggaeton", "Reggaeton"},
            {"latin rap", "Hip-Hop Español"},
            {"salsa y tropical", "Salsa"},
            {"salsa", "Salsa"},
            {"bachata", "Bachata"},
            {"merengue", "Merengue"},
            {"cumbia", "Cumbia"},
            {"regional mexicano", "Regional"},
            {"música mexicana", "Regional"},
            {"mexican music", "Regional"},
            {"rock y alternativo", "Rock Español"},
            {"latin alternative & rock", "Rock Español"},
            {"afro-fusion", "Afrobeat"},
            {"afrobeat", "Afrobeat"},
            {"alté", "Afrobeat"},
            {"corridos", "Corridos Belicos"},
            {"latin hip-hop", "Hip-Hop Español"},
            {"dembow", "Dembow"},
            {"latin trap", "Latin Trap"},
            {"música tropical", "Tropical"},
            {"tropical", "Tropical"},
            {"musica tropical", "Tropical"},
            {"vallenato", "Vallenatico"},
            {"brazilian", "Funk Brasil"},
            {"baile funk", "Funk Brasil"},
            {"funk", "Funk Brasil"},
        };
        QHash<QString, QString> t;
        for (const auto& [itunes, propio] : filas)
            t.insert(QString::fromUtf8(itunes), QString::fromUtf8(propio));
        return t;
    }();
    return tabla;
}

std::optional<QString> GenerosArtista::conocido(const QString& artista) const
{
    const auto it = m->cache.constFind(norm(artista));
    // An empty entry means the artist was looked up without finding a genre; the caller gets the
    // same nothing as for an artist not yet asked about.
    if (it == m->cache.cend() || it->isEmpty())
        return std::nullopt;
    return *it;
}

int GenerosArtista::buscando() const
{
    return static_cast<int>(m->buscando.size());
}

QCoro::Task<> GenerosArtista::asegurar(QString artista, double max)
{
    // Held by value: this instance may go before the lookup ends.
    const auto e = m;
    const QString clave = norm(artista);
    // Names that normalise to fewer than two characters, such as one made of punctuation alone,
    // are not looked up. A cached empty genre also ends the call here.
    if (clave.size() < 2 || e->cache.contains(clave))
        co_return;

    auto b = e->buscando.value(clave);
    if (!b) {
        b = std::make_shared<Busqueda>();
        e->buscando.insert(clave, b);
        // A QCoro task starts at once and goes on when its returned object is dropped, so the
        // lookup does not depend on this call's wait.
        buscarYGuardar(e, artista, clave, b);
    }
    // The lookup can end before the call above returns, as when preguntarApple() gives up without
    // suspending. Its gates have then been gone through already, and one added now would open only
    // at the time limit.
    if (b->terminada)
        co_return;

    auto compuerta = std::make_shared<Compuerta>();
    b->compuertas.push_back(compuerta);
    // Seconds to milliseconds: 2.0 gives 2000, and a negative limit counts as 0.
    const auto espera = std::chrono::milliseconds(std::llround(std::max(0.0, max) * 1000));
    temporizador(compuerta, espera);
    co_await esperarCompuerta(compuerta.get());
}

QCoro::Task<std::optional<QString>> GenerosArtista::preguntarApple(QString artista)
{
    if (sinRedSimulada())
        co_return std::nullopt;

    // Each value fully percent-encoded, so that "&", "+" or "=" in a name reach the API unchanged.
    const auto item = [](const char* nombre, const QString& valor) -> QString {
        return QString::fromLatin1(nombre) + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(valor));
    };
    const QStringList items{item("term", artista), item("entity", QStringLiteral("musicArtist")),
                            item("limit", QStringLiteral("5")), item("country", QStringLiteral("us"))};
    QUrl direccion(hostGeneros() + QStringLiteral("/search"));
    direccion.setQuery(items.join(u'&'), QUrl::StrictMode);

    QNetworkRequest peticion(direccion);
    peticion.setTransferTimeout(kTiempoLimiteMsGeneros);
    peticion.setRawHeader("User-Agent", "curl/8.4.0");
    std::unique_ptr<QNetworkReply, BorrarLuego> respuesta(gestorRed().get(peticion));
    co_await respuesta.get();

    // Only a real answer is an answer: anything else is asked again next time.
    if (respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        co_return std::nullopt;
    std::optional<QString> genero = generoDe(respuesta->readAll(), artista);
    co_return genero;
}

std::optional<QString> GenerosArtista::generoDe(const QByteArray& cuerpo, const QString& artista)
{
    const QJsonDocument doc = QJsonDocument::fromJson(cuerpo);
    const QJsonValue resultados = doc.object().value(QStringLiteral("results"));
    if (!doc.isObject() || !resultados.isArray())
        return std::nullopt;
    const QJsonArray lista = resultados.toArray();
    // One element that is no object makes the whole reply unreadable, so it is asked for again. An
    // empty list passes and ends as the empty genre, which is cached.
    if (!std::all_of(lista.begin(), lista.end(), [](const QJsonValue& v) { return v.isObject(); }))
        return std::nullopt;

    const QString buscado = norm(artista);
    // The search also returns similar names, so only an equal normalised name counts. The first
    // such artist decides, even if it carries no genre.
    for (const QJsonValue& v : lista) {
        const QJsonObject o = v.toObject();
        if (norm(o.value(QStringLiteral("artistName")).toString()) != buscado)
            continue;
        const auto genero = json::texto(o, QStringLiteral("primaryGenreName"));
        if (!genero)
            return QString();
        // A genre missing from the table yields an empty text here, which the caller stores as an
        // answer.
        return mapa().value(genero->toLower());
    }
    return QString();
}
