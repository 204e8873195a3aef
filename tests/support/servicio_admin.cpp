#include "servicio_admin.h"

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
    for (const QString& r : rutas())
        m_servicio.ruta(QStringLiteral("POST"), camino(r), RespuestaFalsa::json({}, 404));
}

void ServicioAdminFalso::responder(const QString& ruta, const RespuestaFalsa& respuesta)
{
    m_fijas.insert(ruta, respuesta);
}

void ServicioAdminFalso::encolar(const QString& ruta, const RespuestaFalsa& respuesta)
{
    m_colas[ruta].enqueue(respuesta);
}

void ServicioAdminFalso::responderSi(const QString& ruta, const QString& campo, const QString& valor,
                                     const RespuestaFalsa& respuesta)
{
    m_condicionadas[ruta].append({campo, valor, respuesta});
}

QList<QPair<QString, QString>> ServicioAdminFalso::campos(const QString& ruta, int i) const
{
    const QList<PeticionRecibida> p = pedidas(ruta);
    return i >= 0 && i < p.size() ? p.at(i).formulario : QList<QPair<QString, QString>>();
}

RespuestaFalsa ServicioAdminFalso::atender(const QString& ruta, const PeticionRecibida& p)
{
    const QByteArray token = p.consulta.queryItemValue(QStringLiteral("access_token")).toLatin1();
    const bool soy = ruta == QLatin1String("soy");
    if (token == m_miembro)
        return soy ? RespuestaFalsa::json({{QStringLiteral("admin"), 0}}) : RespuestaFalsa::json({}, 403);
    if (token.isEmpty() || token != m_personal)
        return RespuestaFalsa::json({}, 401);
    QQueue<RespuestaFalsa>& cola = m_colas[ruta];
    if (!cola.isEmpty())
        return cola.dequeue();
    for (const Condicionada& c : m_condicionadas.value(ruta)) {
        for (const auto& [clave, valor] : p.formulario) {
            if (clave == c.campo && valor == c.valor)
                return c.respuesta;
        }
    }
    if (m_fijas.contains(ruta))
        return m_fijas.value(ruta);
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
        r << p.ruta.mid(prefijo.size());
    }
    return r;
}
