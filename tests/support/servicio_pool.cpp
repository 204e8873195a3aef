/*
 * Serves a track pool from two lists in memory, genres and tracks, which the test may change at
 * any time because the handlers read them on each request. The folder and browse answers count
 * tracks per genre, the track answers filter the same list, and a track's file address comes from
 * a function the test supplies. The constructor installs the routes below the given base, and the
 * destructor puts a 404 on each of them.
 */
#include "servicio_pool.h"

#include <QJsonArray>

#include <algorithm>

namespace {
// The destructor works from this table and the constructor does not, so both must name the same
// methods and paths. A route missing here would keep a handler that points to a destroyed object.
const std::pair<const char*, const char*> kRutas[] = {{"GET", "/vdj/folders"},   {"GET", "/vdj/tracks"},
                                                      {"GET", "/vdj/resolve"},   {"GET", "/dj/me"},
                                                      {"POST", "/app/explorar"}, {"POST", "/app/temas"}};
} // namespace

ServicioPoolFalso::ServicioPoolFalso(ServicioFalso& servicio, QString base)
    : m_servicio(servicio), m_base(std::move(base))
{
    servicio.ruta(QStringLiteral("GET"), m_base + QStringLiteral("/vdj/folders"), [this](const PeticionRecibida&) {
        QJsonArray carpetas;
        for (const Genero& g : generos) {
            // A track belongs to a folder when its "genre" equals the genre's id, not its name. A
            // genre without tracks is still listed, with a count of 0.
            const auto cuantos = std::count_if(temas.cbegin(), temas.cend(), [&g](const QJsonObject& t) {
                return t.value(QLatin1String("genre")).toString() == g.id;
            });
            // The count's type can be long, which fits several QJsonValue constructors equally
            // well; the cast to qint64 settles which one is used.
            carpetas.append(QJsonObject{{QStringLiteral("id"), g.id},
                                        {QStringLiteral("name"), g.nombre},
                                        {QStringLiteral("count"), qint64(cuantos)}});
        }
        return RespuestaFalsa::json(QJsonObject{{QStringLiteral("folders"), carpetas}});
    });
    servicio.ruta(QStringLiteral("GET"), m_base + QStringLiteral("/vdj/tracks"),
                  [this](const PeticionRecibida& p) { return listar(p); });
    servicio.ruta(QStringLiteral("GET"), m_base + QStringLiteral("/vdj/resolve"),
                  [this](const PeticionRecibida& p) { return resolver(p); });
    // A fixed answer, built once here: unlike the other routes, it does not follow later changes
    // to the object.
    servicio.ruta(QStringLiteral("GET"), m_base + QStringLiteral("/dj/me"),
                  RespuestaFalsa::json(QJsonObject{{QStringLiteral("id"), 7},
                                                   {QStringLiteral("name"), QStringLiteral("DJ Prueba")},
                                                   {QStringLiteral("email"), QStringLiteral("dj@prueba.test")}}));
    // The browse screens: every kind of group lists the pool's genres, and a page is a genre's songs.
    servicio.ruta(QStringLiteral("POST"), m_base + QStringLiteral("/app/explorar"), [this](const PeticionRecibida&) {
        QJsonArray lista;
        for (const Genero& g : generos) {
            const auto cuantos = std::count_if(temas.cbegin(), temas.cend(), [&g](const QJsonObject& t) {
                return t.value(QLatin1String("genre")).toString() == g.id;
            });
            lista.append(QJsonObject{{QStringLiteral("id"), g.id},
                                     {QStringLiteral("nombre"), g.nombre},
                                     {QStringLiteral("cuantos"), qint64(cuantos)},
                                     {QStringLiteral("nuevos"), 1}});
        }
        return RespuestaFalsa::json(QJsonObject{{QStringLiteral("lista"), lista}});
    });
    servicio.ruta(QStringLiteral("POST"), m_base + QStringLiteral("/app/temas"), [this](const PeticionRecibida& p) {
        // Without a "genero" field the page holds every track.
        const QString genero = p.campo(QStringLiteral("genero"));
        QJsonArray r;
        // Each track is copied, so "versiones" goes into the answer and not into the pool's own
        // list.
        for (QJsonObject t : temas) {
            if (genero.isEmpty() || t.value(QLatin1String("genre")).toString() == genero) {
                t.insert(QStringLiteral("versiones"), QJsonArray{});
                r.append(t);
            }
        }
        // Everything that matches goes out at once, so there is never a further page to ask for.
        return RespuestaFalsa::json(QJsonObject{{QStringLiteral("temas"), r}, {QStringLiteral("hay_mas"), 0}});
    });
}

ServicioPoolFalso::~ServicioPoolFalso()
{
    for (const auto& [metodo, ruta] : kRutas)
        m_servicio.ruta(QString::fromLatin1(metodo), m_base + QString::fromLatin1(ruta), RespuestaFalsa::json({}, 404));
}

QJsonObject ServicioPoolFalso::tema(const QString& id, const QString& titulo, const QString& artista,
                                   const QString& genero, int bpm, bool video, int largo, const QString& version,
                                   const QUrl& portada)
{
    // "video" goes as the number 1 or 0, and the extension follows from it: mp4 for a video, mp3
    // otherwise.
    QJsonObject t{{QStringLiteral("id"), id},
                  {QStringLiteral("title"), titulo},
                  {QStringLiteral("artist"), artista},
                  {QStringLiteral("remix"), version},
                  {QStringLiteral("genre"), genero},
                  {QStringLiteral("bpm"), bpm},
                  {QStringLiteral("video"), video ? 1 : 0},
                  {QStringLiteral("ext"), video ? QStringLiteral("mp4") : QStringLiteral("mp3")},
                  {QStringLiteral("length"), largo}};
    // The default QUrl is not valid, so a track made without a cover has no "cover" key instead of
    // an empty one.
    if (portada.isValid())
        t.insert(QStringLiteral("cover"), portada.toString());
    return t;
}

RespuestaFalsa ServicioPoolFalso::listar(const PeticionRecibida& p) const
{
    // The service's own lists ("@hot", "@nuevos"...) hold every track here.
    QString genero = p.consulta.queryItemValue(QStringLiteral("genero"), QUrl::FullyDecoded);
    // An empty genre matches every track in the filter below.
    if (genero.startsWith(u'@'))
        genero.clear();
    // Fully decoded, so that an escaped character such as %26 is compared as the "&" it stands
    // for.
    const QString q = p.consulta.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
    // Without "limit" up to 1000 tracks are sent. A limit that is not a number reads as 0 and
    // gives an empty list.
    const int limite = p.consulta.hasQueryItem(QStringLiteral("limit"))
                           ? p.consulta.queryItemValue(QStringLiteral("limit")).toInt()
                           : 1000;
    // Repeated spaces make no empty words. An empty search gives no words at all, and all_of over
    // nothing is true, so it matches every track.
    const QStringList palabras = q.split(u' ', Qt::SkipEmptyParts);
    QJsonArray r;
    for (const QJsonObject& t : temas) {
        // The space between the two keeps the end of the title and the start of the artist from
        // forming a word together. Searching "ana luna" finds the title "Luna llena" by "Ana", as
        // the order of the words and their case do not matter.
        const QString texto =
            t.value(QLatin1String("title")).toString() + u' ' + t.value(QLatin1String("artist")).toString();
        // Every word somewhere in the title or the artist, as the service's search does.
        const bool hallado = std::all_of(palabras.cbegin(), palabras.cend(),
                                         [&texto](const QString& w) { return texto.contains(w, Qt::CaseInsensitive); });
        // The size is checked for each match, so the first matches in the pool's order are the
        // ones sent.
        if ((genero.isEmpty() || t.value(QLatin1String("genre")).toString() == genero) && hallado && r.size() < limite)
            r.append(t);
    }
    return RespuestaFalsa::json(QJsonObject{{QStringLiteral("tracks"), r}});
}

RespuestaFalsa ServicioPoolFalso::resolver(const PeticionRecibida& p)
{
    const QString id = p.consulta.queryItemValue(QStringLiteral("file"));
    // Noted before the search, so ids that end in a 404 are recorded too, and an id asked twice
    // appears twice.
    resueltos << id;
    for (const QJsonObject& t : temas) {
        // The function is tested before it is called, because calling an empty std::function
        // throws. Without one the loop finds nothing and the 404 below is sent.
        if (t.value(QLatin1String("id")).toString() == id && direccion) {
            const QUrl url = direccion(id, t.value(QLatin1String("ext")).toString());
            return RespuestaFalsa::json(QJsonObject{{QStringLiteral("url"), url.toString()}});
        }
    }
    return RespuestaFalsa::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("No existe ese tema.")}}, 404);
}
