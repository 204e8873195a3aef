/*
 * Puts one POST handler per community route into the ServicioFalso it is given and picks each
 * reply from the state set by the test. The handlers hold a pointer to this object, which in turn
 * keeps a reference to the service, so the service must outlive it. No request log is kept here:
 * what a route received is read back from the service's own list by path.
 */
#include "servicio_djs.h"

const QStringList& ServicioDJsFalso::rutas()
{
    static const QStringList r{QStringLiteral("yo"),           QStringLiteral("yo/guardar"),
                               QStringLiteral("compartir"),    QStringLiteral("playlists-seguidas"),
                               QStringLiteral("feed"),         QStringLiteral("descubrir"),
                               QStringLiteral("seguir"),       QStringLiteral("playlist/seguir"),
                               QStringLiteral("perfil"),       QStringLiteral("playlist"),
                               QStringLiteral("playlist/megusta"), QStringLiteral("playlist/copiar"),
                               QStringLiteral("reportar")};
    return r;
}

QString ServicioDJsFalso::camino(const QString& ruta)
{
    return kBase + QStringLiteral("/app/djs/") + ruta;
}

ServicioDJsFalso::ServicioDJsFalso(ServicioFalso& servicio) : m_servicio(servicio)
{
    // Each handler takes its own copy of the route name, because `r` refers to a list element, and
    // looks the reply up per request, so replies set after construction still count.
    for (const QString& r : rutas())
        servicio.ruta(QStringLiteral("POST"), camino(r), [this, r](const PeticionRecibida&) { return atender(r); });
}

ServicioDJsFalso::~ServicioDJsFalso()
{
    // Registering the same method and path again replaces the earlier handler, which drops the
    // last use of `this`.
    for (const QString& r : rutas())
        m_servicio.ruta(QStringLiteral("POST"), camino(r), RespuestaFalsa::json({}, 404));
}

void ServicioDJsFalso::responder(const QString& ruta, const RespuestaFalsa& respuesta)
{
    m_fijas.insert(ruta, respuesta);
}

void ServicioDJsFalso::encolar(const QString& ruta, const RespuestaFalsa& respuesta)
{
    m_colas[ruta].enqueue(respuesta);
}

RespuestaFalsa ServicioDJsFalso::atender(const QString& ruta)
{
    // operator[] creates an empty queue for a route that never had one, so the reference is valid
    // either way.
    QQueue<RespuestaFalsa>& cola = m_colas[ruta];
    if (!cola.isEmpty())
        return cola.dequeue();
    return m_fijas.value(ruta, RespuestaFalsa::json({}));
}

QList<PeticionRecibida> ServicioDJsFalso::pedidas(const QString& ruta) const
{
    return m_servicio.recibidasEn(camino(ruta));
}

QStringList ServicioDJsFalso::orden() const
{
    // The path of an empty route is the shared prefix itself, so cutting its length from
    // ".../app/djs/playlist/copiar" leaves "playlist/copiar".
    const QString prefijo = camino(QString());
    QStringList r;
    for (const PeticionRecibida& p : m_servicio.recibidas()) {
        if (p.ruta.startsWith(prefijo))
            r << p.ruta.mid(prefijo.size());
    }
    return r;
}

QJsonObject ServicioDJsFalso::dj(qint64 id, const QString& slug, const QString& nombre)
{
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("slug"), slug}, {QStringLiteral("nombre"), nombre}};
}

QJsonObject ServicioDJsFalso::playlist(qint64 id, const QString& nombre, const QJsonObject& dj, const QJsonValue& temas)
{
    QJsonObject p{{QStringLiteral("id"), id}, {QStringLiteral("nombre"), nombre}, {QStringLiteral("n"), 0}};
    if (!dj.isEmpty())
        p.insert(QStringLiteral("dj"), dj);
    // Undefined leaves "temas" out and "n" at 0, while an empty array still writes the key. With
    // three songs the second insert replaces that 0 with 3.
    if (!temas.isUndefined()) {
        p.insert(QStringLiteral("temas"), temas);
        p.insert(QStringLiteral("n"), temas.toArray().size());
    }
    return p;
}
