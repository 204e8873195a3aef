/*
 * Answers the member's routes from public fields that a test fills in. One table of methods and
 * paths serves both to register the handlers and to withdraw them at the end. Apart from the
 * announcements, each handler first asks for a session and answers 401 without one, before it
 * records anything or looks at the status and hold settings.
 */
#include "servicio_miembro.h"

namespace {

struct RutaMiembro
{
    const char* metodo;
    const char* ruta;
};
// The constructor matches this table with its handlers by position, so a new route needs an entry
// at the same place in both, and a higher loop bound.
const RutaMiembro kRutasMiembro[] = {{"GET", "/app/anuncios"},
                                     {"POST", "/app/mensajes"},
                                     {"POST", "/app/mensajes/leido"},
                                     {"POST", "/app/comentario"},
                                     {"GET", "/vdj/hoy"}};

// The service answers a request without a valid session as WordPress does.
RespuestaFalsa sinSesion()
{
    return RespuestaFalsa::json({{QStringLiteral("code"), QStringLiteral("rest_forbidden")}}, 401);
}

// Only the presence of a non-empty token in the URL query is checked; its value is not compared
// with anything, and a token in the form body does not count.
bool conSesion(const PeticionRecibida& p)
{
    return !p.consulta.queryItemValue(QStringLiteral("access_token")).isEmpty();
}

} // namespace

ServicioMiembroFalso::ServicioMiembroFalso(ServicioFalso& servicio) : m_servicio(servicio)
{
    using M = RespuestaFalsa (ServicioMiembroFalso::*)(const PeticionRecibida&);
    const M manejadores[] = {&ServicioMiembroFalso::listaAnuncios, &ServicioMiembroFalso::listaMensajes,
                             &ServicioMiembroFalso::marcarLeido, &ServicioMiembroFalso::comentario,
                             &ServicioMiembroFalso::contadores};
    for (int i = 0; i < 5; ++i) {
        // The member pointer is copied into each lambda, so every route keeps its own handler
        // after the loop moves on.
        const M m = manejadores[i];
        servicio.ruta(QString::fromLatin1(kRutasMiembro[i].metodo), kBase + QString::fromLatin1(kRutasMiembro[i].ruta),
                      [this, m](const PeticionRecibida& p) { return (this->*m)(p); });
    }
}

// The handlers call through this, so they must be gone before the fields are; the ServicioFalso
// has to be alive still.
ServicioMiembroFalso::~ServicioMiembroFalso()
{
    for (const RutaMiembro& r : kRutasMiembro)
        m_servicio.ruta(QString::fromLatin1(r.metodo), kBase + QString::fromLatin1(r.ruta), RespuestaFalsa::json({}, 404));
}

QJsonObject ServicioMiembroFalso::anuncio(const QString& id, const QString& titulo, const QString& tipo,
                                          const QString& fecha)
{
    // The body text is built from the title: "Pack" gives "Texto de Pack", so a test can predict
    // it.
    return {{QStringLiteral("id"), id},
            {QStringLiteral("fecha"), fecha},
            {QStringLiteral("titulo"), titulo},
            {QStringLiteral("texto"), QString(QStringLiteral("Texto de ") + titulo)},
            {QStringLiteral("tipo"), tipo}};
}

QJsonObject ServicioMiembroFalso::mensaje(const QString& id, const QString& texto, bool leido)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("fecha"), QStringLiteral("2026-03-01 11:00:00")},
            {QStringLiteral("de"), QStringLiteral("Soporte")},
            {QStringLiteral("texto"), texto},
            {QStringLiteral("leido"), leido}};
}

RespuestaFalsa ServicioMiembroFalso::listaAnuncios(const PeticionRecibida&)
{
    if (respuestaAnuncios)
        return *respuestaAnuncios;
    return RespuestaFalsa::json({{QStringLiteral("anuncios"), anuncios}});
}

RespuestaFalsa ServicioMiembroFalso::listaMensajes(const PeticionRecibida& p)
{
    if (!conSesion(p))
        return sinSesion();
    QJsonArray lista;
    for (const QJsonObject& m : mensajes)
        lista.append(m);
    // The list is sent whatever the status, so an error set in estadoMensajes still carries the
    // messages in its body.
    RespuestaFalsa r = RespuestaFalsa::json({{QStringLiteral("mensajes"), lista}}, estadoMensajes);
    r.retener = retenerMensajes;
    return r;
}

RespuestaFalsa ServicioMiembroFalso::marcarLeido(const PeticionRecibida& p)
{
    if (!conSesion(p))
        return sinSesion();
    const QString id = p.campo(QStringLiteral("id"));
    // Recorded before the search, so an id that matches no message is kept too, and the answer is
    // still ok.
    leidos << id;
    // Taken by reference so that the change lands in mensajes and the next list shows it.
    for (QJsonObject& m : mensajes) {
        if (m.value(QLatin1String("id")).toString() == id)
            m.insert(QStringLiteral("leido"), true);
    }
    return RespuestaFalsa::json({{QStringLiteral("ok"), true}});
}

RespuestaFalsa ServicioMiembroFalso::comentario(const PeticionRecibida& p)
{
    if (!conSesion(p))
        return sinSesion();
    // Stored before the status is applied: with estadoComentario at 500 the comment is kept, and
    // the reply is "ok" false with 500.
    comentarios << p;
    return RespuestaFalsa::json({{QStringLiteral("ok"), estadoComentario == 200}}, estadoComentario);
}

RespuestaFalsa ServicioMiembroFalso::contadores(const PeticionRecibida& p)
{
    if (!conSesion(p))
        return sinSesion();
    RespuestaFalsa r = RespuestaFalsa::json(hoy, estadoHoy);
    r.retener = retenerHoy;
    return r;
}
