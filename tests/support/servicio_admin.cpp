/*
 * Plays the admin endpoints on top of a fake HTTP service. The constructor routes the paths of
 * rutas() to atender(), which checks the access token and then takes the first answer it finds:
 * queued, conditional, fixed, kept state, default. Tests script the first three, or hand over
 * lists of comments and announcements that conEstado() serves and changes. The methods that look
 * back read the requests recorded by the service, which must outlive this object because the
 * destructor still uses it.
 */
#include "servicio_admin.h"

#include <QJsonArray>

// Names relative to the admin prefix. The constructor and destructor both walk this list, so an
// answer scripted for a name that is not here is never served by atender().
const QStringList& ServicioAdminFalso::rutas()
{
    static const QStringList r{
        QStringLiteral("soy"),          QStringLiteral("resumen"),     QStringLiteral("djs"),
        QStringLiteral("dj"),           QStringLiteral("dj/accion"),   QStringLiteral("dj/accion2"),
        QStringLiteral("dinero"),       QStringLiteral("stripe"),      QStringLiteral("subidas"),
        QStringLiteral("comentarios"),  QStringLiteral("comentarios/atendido"), QStringLiteral("suscriptores"),
        QStringLiteral("crecimiento"),  QStringLiteral("pase"),        QStringLiteral("envivo"),
        QStringLiteral("anuncios"),     QStringLiteral("anuncio/publicar"), QStringLiteral("anuncio/ocultar"),
        QStringLiteral("bitacora")};
    return r;
}

QString ServicioAdminFalso::camino(const QString& ruta)
{
    // An empty name gives the bare prefix, which ordenDe() relies on.
    return kBase + QStringLiteral("/app/admin/") + ruta;
}

ServicioAdminFalso::ServicioAdminFalso(ServicioFalso& servicio, QByteArray tokenPersonal, QByteArray tokenMiembro)
    : m_servicio(servicio), m_personal(std::move(tokenPersonal)), m_miembro(std::move(tokenMiembro))
{
    for (const QString& r : rutas())
        servicio.ruta(QStringLiteral("POST"), camino(r), [this, r](const PeticionRecibida& p) { return atender(r, p); });
}

ServicioAdminFalso::~ServicioAdminFalso()
{
    // The installed handlers hold `this`; a fixed 404 takes their place so a late request does not
    // call into a destroyed object.
    for (const QString& r : rutas())
        m_servicio.ruta(QStringLiteral("POST"), camino(r), RespuestaFalsa::json({}, 404));
}

void ServicioAdminFalso::responder(const QString& ruta, const RespuestaFalsa& respuesta)
{
    // One answer per path, the last one set, and it serves any number of requests.
    m_fijas.insert(ruta, respuesta);
}

void ServicioAdminFalso::encolar(const QString& ruta, const RespuestaFalsa& respuesta)
{
    m_colas[ruta].enqueue(respuesta);
}

void ServicioAdminFalso::responderSi(const QString& ruta, const QString& campo, const QString& valor,
                                     const RespuestaFalsa& respuesta)
{
    // Conditions add up instead of replacing each other; atender() tries them in the order they
    // were added.
    m_condicionadas[ruta].append({campo, valor, respuesta});
}

QList<QPair<QString, QString>> ServicioAdminFalso::campos(const QString& ruta, int i) const
{
    const QList<PeticionRecibida> p = pedidas(ruta);
    // An index with no request behind it, such as 1 after a single request, gives an empty list
    // instead of reading out of range.
    return i >= 0 && i < p.size() ? p.at(i).formulario : QList<QPair<QString, QString>>();
}

RespuestaFalsa ServicioAdminFalso::atender(const QString& ruta, const PeticionRecibida& p)
{
    const QByteArray token = p.consulta.queryItemValue(QStringLiteral("access_token")).toLatin1();
    const bool soy = ruta == QLatin1String("soy");
    // Token checks come before the queue, so a refused request does not use up an answer meant for
    // a later one.
    if (token == m_miembro)
        return soy ? RespuestaFalsa::json({{QStringLiteral("admin"), 0}}) : RespuestaFalsa::json({}, 403);
    if (token.isEmpty() || token != m_personal)
        return RespuestaFalsa::json({}, 401);
    // A reference, because dequeue() must shorten the stored queue: each queued answer serves one
    // request, then the later choices apply again.
    QQueue<RespuestaFalsa>& cola = m_colas[ruta];
    if (!cola.isEmpty())
        return cola.dequeue();
    // Conditions form the outer loop, so the earliest added match wins whatever the order of the
    // form's fields. Name and value must both match exactly.
    for (const Condicionada& c : m_condicionadas.value(ruta)) {
        for (const auto& [clave, valor] : p.formulario) {
            if (clave == c.campo && valor == c.valor)
                return c.respuesta;
        }
    }
    if (m_fijas.contains(ruta))
        return m_fijas.value(ruta);
    // Reached only when nothing scripted applied. An error queued for "comentarios/atendido"
    // therefore leaves the stored comment as it was.
    if (std::optional<RespuestaFalsa> r = conEstado(ruta, p))
        return *r;
    return soy ? RespuestaFalsa::json({{QStringLiteral("admin"), 1}}) : RespuestaFalsa::json({});
}

QList<PeticionRecibida> ServicioAdminFalso::pedidas(const QString& ruta) const
{
    return m_servicio.recibidasEn(camino(ruta));
}

QStringList ServicioAdminFalso::orden() const
{
    return ordenDe({});
}

QStringList ServicioAdminFalso::ordenDe(const QByteArray& token) const
{
    const QString prefijo = camino(QString());
    QStringList r;
    for (const PeticionRecibida& p : m_servicio.recibidas()) {
        if (!p.ruta.startsWith(prefijo))
            continue;
        if (!token.isEmpty() && p.consulta.queryItemValue(QStringLiteral("access_token")).toLatin1() != token)
            continue;
        // Cuts the prefix, so a path ending in "/app/admin/dj/accion" is listed as "dj/accion",
        // the form used in rutas().
        r << p.ruta.mid(prefijo.size());
    }
    return r;
}

void ServicioAdminFalso::ponerComentarios(const QList<QJsonObject>& comentarios)
{
    // The flag tells an empty list from one never given: with it, "comentarios" answers an empty
    // array; without it, the default empty object.
    m_conComentarios = true;
    m_comentarios = comentarios;
}

void ServicioAdminFalso::ponerAnuncios(const QList<QJsonObject>& anuncios)
{
    m_conAnuncios = true;
    m_anuncios = anuncios;
}

// Serves the comment and announcement paths from the stored lists, changing them as requests come
// in; nullopt hands the request back to atender() for its default answer.
std::optional<RespuestaFalsa> ServicioAdminFalso::conEstado(const QString& ruta, const PeticionRecibida& p)
{
    const auto mismoId = [](const QJsonObject& o, const QString& id) {
        const QJsonValue v = o.value(QStringLiteral("id"));
        // Ids may be stored as text or as numbers: both "7" and 7 match a form id of "7".
        return (v.isString() ? v.toString() : QString::number(v.toInteger())) == id;
    };
    const QString id = p.campo(QStringLiteral("id"));
    if (m_conComentarios && ruta == QLatin1String("comentarios")) {
        const bool todos = p.campo(QStringLiteral("todos")) == QLatin1String("1");
        QJsonArray lista;
        for (const QJsonObject& c : std::as_const(m_comentarios)) {
            // Only a boolean true counts as attended, so a comment without the field is still
            // listed.
            if (todos || c.value(QStringLiteral("atendido")) != QJsonValue(true))
                lista.append(c);
        }
        return RespuestaFalsa::json({{QStringLiteral("comentarios"), lista}});
    }
    if (m_conComentarios && ruta == QLatin1String("comentarios/atendido")) {
        for (QJsonObject& c : m_comentarios) {
            if (mismoId(c, id)) {
                c.insert(QStringLiteral("atendido"), true);
                return RespuestaFalsa::json({{QStringLiteral("ok"), true}});
            }
        }
        return RespuestaFalsa::json({{QStringLiteral("error"), QStringLiteral("No existe.")}}, 404);
    }
    if (m_conAnuncios && ruta == QLatin1String("anuncios")) {
        QJsonArray lista;
        for (const QJsonObject& a : std::as_const(m_anuncios))
            lista.append(a);
        return RespuestaFalsa::json({{QStringLiteral("anuncios"), lista}});
    }
    if (m_conAnuncios && ruta == QLatin1String("anuncio/ocultar")) {
        for (QJsonObject& a : m_anuncios) {
            if (mismoId(a, id)) {
                // A toggle: missing or false becomes true, and a second request for the same id
                // shows the announcement again.
                a.insert(QStringLiteral("oculto"), a.value(QStringLiteral("oculto")) != QJsonValue(true));
                return RespuestaFalsa::json({{QStringLiteral("ok"), true}});
            }
        }
        return RespuestaFalsa::json({{QStringLiteral("ok"), false}});
    }
    if (m_conAnuncios && ruta == QLatin1String("anuncio/publicar")) {
        const QString titulo = p.campo(QStringLiteral("titulo"));
        const QString texto = p.campo(QStringLiteral("texto"));
        // Trimmed only for this check: a title of spaces is refused, but an accepted one is stored
        // exactly as sent.
        if (titulo.trimmed().isEmpty() || texto.trimmed().isEmpty())
            return RespuestaFalsa::json({{QStringLiteral("ok"), false}, {QStringLiteral("msg"), QStringLiteral("Falta el título o el texto.")}});
        // With two announcements stored, the new one gets id 3, distinct as long as the ids given
        // to ponerAnuncios() run from 1 up. The fixed date keeps the result the same on every run.
        QJsonObject a{{QStringLiteral("id"), m_anuncios.size() + 1},
                      {QStringLiteral("titulo"), titulo},
                      {QStringLiteral("texto"), texto},
                      {QStringLiteral("tipo"), p.campo(QStringLiteral("tipo"))},
                      {QStringLiteral("fecha"), QStringLiteral("2025-03-01 14:22:05")},
                      {QStringLiteral("oculto"), false}};
        // Put at the front, so the next "anuncios" answer lists the newest first.
        m_anuncios.prepend(a);
        return RespuestaFalsa::json({{QStringLiteral("ok"), true}, {QStringLiteral("msg"), QStringLiteral("Publicado para todos.")}});
    }
    return std::nullopt;
}
