/*
 * Answers the customers, venue profile and country routes of a shared fake service. The
 * constructors register callbacks that read the test's settings at each request, so a test can
 * change an answer between two requests, and the destructors put a plain 404 over the same routes.
 * Profile actions edit the state that lives in the requests fake and then answer that whole state,
 * so both fakes tell one story. Both services are held by reference and must outlive these
 * objects.
 */
#include "servicio_venues.h"

#include <QJsonArray>
#include <QJsonDocument>

ServicioClientesFalso::ServicioClientesFalso(ServicioFalso& servicio) : m_servicio(servicio)
{
    // A body set by the test wins over everything and travels with `codigo`; next comes
    // `respuesta` when the code is 200, and any other code gets an empty object.
    servicio.ruta(QStringLiteral("POST"), kRuta, [this](const PeticionRecibida&) {
        RespuestaFalsa f = cuerpo          ? RespuestaFalsa::crudo(*cuerpo, codigo)
                           : codigo == 200 ? RespuestaFalsa::json(respuesta)
                                           : RespuestaFalsa::json({}, codigo);
        f.noHttp = codigo == 0;
        f.retener = retener;
        return f;
    });
}

ServicioClientesFalso::~ServicioClientesFalso()
{
    m_servicio.ruta(QStringLiteral("POST"), kRuta, RespuestaFalsa::json({}, 404));
}

QList<PeticionRecibida> ServicioClientesFalso::pedidas() const
{
    return m_servicio.recibidasEn(kRuta);
}

ServicioVenuesFalso::ServicioVenuesFalso(ServicioPeticionesFalso& peticiones, ServicioFalso& servicio)
    : m_peticiones(peticiones), m_servicio(servicio)
{
    // kRuta ends in a slash, so "activar" lands on ".../perfil/activar". The name is captured by
    // value, which gives each callback its own action.
    for (const QString& a : kAcciones) {
        servicio.ruta(QStringLiteral("POST"), kRuta + a,
                      [this, a](const PeticionRecibida& r) { return responder(a, r); });
    }
    servicio.ruta(QStringLiteral("POST"), kRutaGeo, [this](const PeticionRecibida& r) { return responderGeo(r); });
    rutasNoches(true);
}

ServicioVenuesFalso::~ServicioVenuesFalso()
{
    // Covers the same list as the constructor; an action left out would keep a callback that
    // points at a destroyed object.
    for (const QString& a : kAcciones)
        m_servicio.ruta(QStringLiteral("POST"), kRuta + a, RespuestaFalsa::json({}, 404));
    m_servicio.ruta(QStringLiteral("POST"), kRutaGeo, RespuestaFalsa::json({}, 404));
    rutasNoches(false);
}

QList<PeticionRecibida> ServicioVenuesFalso::geos() const
{
    return m_servicio.recibidasEn(kRutaGeo);
}

RespuestaFalsa ServicioVenuesFalso::responderGeo(const PeticionRecibida& r)
{
    const QString geo = QStringLiteral("geo");
    const int codigo = codigoDe.value(geo, 200);
    RespuestaFalsa f;
    // A body under "geo" is used even with code 200, so a test can send malformed JSON as a
    // success.
    if (codigo != 200 || cuerpoDe.contains(geo)) {
        f = cuerpoDe.contains(geo) ? RespuestaFalsa::crudo(cuerpoDe.value(geo), codigo) : RespuestaFalsa::json({}, codigo);
        f.noHttp = codigo == 0;
    } else if (r.campo(QStringLiteral("paises")) == QLatin1String("1")) {
        f = RespuestaFalsa::json({{QStringLiteral("paises"), paises}, {QStringLiteral("frecuentes"), frecuentes}});
    } else {
        f = RespuestaFalsa::json(geoDe.value(r.campo(QStringLiteral("pais"))));
    }
    f.retener = retenerGeo;
    return f;
}

QList<PeticionRecibida> ServicioVenuesFalso::acciones(const QString& accion) const
{
    return m_servicio.recibidasEn(kRuta + accion);
}

RespuestaFalsa ServicioVenuesFalso::responder(const QString& accion, const PeticionRecibida& r)
{
    // The override is settled before the state is touched: "guardar" with code 500 adds no profile
    // and uses up no id.
    const int codigo = codigoDe.value(accion, 200);
    if (codigo != 200 || cuerpoDe.contains(accion)) {
        RespuestaFalsa f = cuerpoDe.contains(accion) ? RespuestaFalsa::crudo(cuerpoDe.value(accion), codigo)
                                                     : RespuestaFalsa::json({}, codigo);
        f.noHttp = codigo == 0;
        f.retener = retener;
        return f;
    }
    if (accion == QLatin1String("imagen")) {
        RespuestaFalsa f = RespuestaFalsa::json({{QStringLiteral("url"), urlImagen}});
        f.retener = retener;
        return f;
    }

    // A reference, not a copy: what is inserted here stays in the requests fake for its later
    // answers.
    QJsonObject& estado = m_peticiones.estado;
    const QString id = r.campo(QStringLiteral("perfil"));
    QJsonArray perfiles = estado.value(QStringLiteral("perfiles")).toArray();
    // Stays -1 when no profile has the id, and "pausar" and "borrar" then change nothing. With a
    // repeated id the last one is taken, as the loop runs to the end.
    qsizetype donde = -1;
    for (qsizetype i = 0; i < perfiles.size(); ++i) {
        if (perfiles.at(i).toObject().value(QStringLiteral("id")).toString() == id)
            donde = i;
    }
    QJsonObject respuesta;
    if (accion == QLatin1String("activar")) {
        estado.insert(QStringLiteral("perfil"), id);
    } else if (accion == QLatin1String("pausar") && donde >= 0) {
        QJsonObject p = perfiles.at(donde).toObject();
        p.insert(QStringLiteral("pausado"), r.campo(QStringLiteral("pausado")) == QLatin1String("1"));
        perfiles.replace(donde, p);
    } else if (accion == QLatin1String("borrar") && donde >= 0) {
        perfiles.removeAt(donde);
    } else if (accion == QLatin1String("guardar")) {
        const QJsonObject datos = QJsonDocument::fromJson(r.campo(QStringLiteral("datos")).toUtf8()).object();
        // Starts from the stored profile, so keys that "datos" does not send keep their values.
        QJsonObject p = donde >= 0 ? perfiles.at(donde).toObject() : QJsonObject{};
        for (auto it = datos.begin(); it != datos.end(); ++it)
            p.insert(it.key(), it.value());
        QString guardado = id;
        if (donde < 0) {
            // Counts up before use: the first new profile is "v1", the second "v2". Deleting one
            // does not turn the counter back. The id goes in after the merge, so an "id" within
            // "datos" cannot replace it.
            guardado = QStringLiteral("v") + QString::number(++m_nuevos);
            p.insert(QStringLiteral("id"), guardado);
            p.insert(QStringLiteral("venue"), true);
            perfiles.append(p);
        } else {
            perfiles.replace(donde, p);
        }
        respuesta.insert(QStringLiteral("guardado"), guardado);
        respuesta.insert(QStringLiteral("errores"), errores);
    }
    // `perfiles` is a copy taken from the state, so the edits count only once it is put back;
    // "activar" does not touch the list.
    if (accion != QLatin1String("activar"))
        estado.insert(QStringLiteral("perfiles"), perfiles);
    for (auto it = estado.constBegin(); it != estado.constEnd(); ++it)
        respuesta.insert(it.key(), it.value());
    RespuestaFalsa f = RespuestaFalsa::json(respuesta);
    f.retener = retener;
    return f;
}
