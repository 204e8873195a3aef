/*
 * Answers the requests of a DJ's card editor: checking whether a name is free, saving the card and
 * reading its state. Names go through one normalizer both when checked and when saved, so the two
 * agree on the final form. A saved card replaces the one in memory, and every later state is built
 * from it together with the fields the test sets. A status or body set for an action is sent
 * instead and leaves the card untouched.
 */
#include "servicio_tarjeta.h"

#include <QJsonDocument>

ServicioTarjetaFalso::ServicioTarjetaFalso(ServicioFalso& servicio) : m_servicio(servicio)
{
    for (const QString& a : kAcciones) {
        // The handler keeps its own copy of the action's name, because it runs after the loop is
        // over.
        servicio.ruta(QStringLiteral("POST"), camino(a), [this, a](const PeticionRecibida& r) { return responder(a, r); });
    }
}

ServicioTarjetaFalso::~ServicioTarjetaFalso()
{
    for (const QString& a : kAcciones)
        m_servicio.ruta(QStringLiteral("POST"), camino(a), RespuestaFalsa::json({}, 404));
}

QList<PeticionRecibida> ServicioTarjetaFalso::pedidas(const QString& accion) const
{
    return m_servicio.recibidasEn(camino(accion));
}

QString ServicioTarjetaFalso::normalizar(const QString& slug)
{
    QString s;
    for (const QChar c : slug.toLower()) {
        // Only ASCII letters, digits and hyphens stay; the rest is dropped, not replaced. Lowering
        // the case first keeps capitals: "DJ Ñandú_7" becomes "djand7".
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-')
            s.append(c);
    }
    return s;
}

QJsonObject ServicioTarjetaFalso::estado() const
{
    QJsonObject e;
    QString slug;
    if (tarjeta) {
        e.insert(QStringLiteral("tarjeta"), *tarjeta);
        slug = tarjeta->value(QStringLiteral("slug")).toString();
    }
    // Without a card, or with one whose name is empty, both links are sent as empty strings, so
    // the keys are there in each state.
    e.insert(QStringLiteral("url"), slug.isEmpty() ? QString() : url(slug));
    e.insert(QStringLiteral("corta"), slug.isEmpty() ? QString() : corta(slug));
    e.insert(QStringLiteral("sugerido"), sugerido);
    e.insert(QStringLiteral("nombre"), nombre);
    e.insert(QStringLiteral("foto"), foto);
    e.insert(QStringLiteral("base"), base);
    // The key appears only while a venue is set; being off air is shown by its absence.
    if (enVivo)
        e.insert(QStringLiteral("en_vivo"), QJsonObject{{QStringLiteral("venue"), *enVivo}});
    e.insert(QStringLiteral("agenda"), agenda);
    e.insert(QStringLiteral("venues_directorio"), venuesDirectorio);
    return e;
}

RespuestaFalsa ServicioTarjetaFalso::responder(const QString& accion, const PeticionRecibida& r)
{
    RespuestaFalsa f;
    const int codigo = codigoDe.value(accion, 200);
    if (codigo != 200 || cuerpoDe.contains(accion)) {
        f = cuerpoDe.contains(accion) ? RespuestaFalsa::crudo(cuerpoDe.value(accion), codigo)
                                      : RespuestaFalsa::json({}, codigo);
        f.noHttp = codigo == 0;
    } else if (accion == QLatin1String("slug")) {
        const QString pedido = r.campo(QStringLiteral("slug"));
        const QString slug = normalizar(pedido);
        // A name with no usable characters normalizes to nothing and counts as not free, with the
        // same message as a taken one.
        const bool libre = !slug.isEmpty() && !ocupados.contains(slug);
        f = RespuestaFalsa::json({{QStringLiteral("libre"), libre},
                                  {QStringLiteral("slug"), slug},
                                  {QStringLiteral("message"), libre ? QStringLiteral("¡Está libre!")
                                                                    : QStringLiteral("Ese nombre ya lo tiene otro DJ.")}});
    } else if (accion == QLatin1String("guardar")) {
        // Text that is not a JSON object gives an empty one here, so the card is then saved with
        // only an empty "slug".
        QJsonObject datos = QJsonDocument::fromJson(r.campo(QStringLiteral("datos")).toUtf8()).object();
        datos.insert(QStringLiteral("slug"), normalizar(datos.value(QStringLiteral("slug")).toString()));
        // Stored before estado() is called, so the answer already shows the new card and its
        // links. The errors are added to that answer and do not stop the save.
        tarjeta = datos;
        QJsonObject e = estado();
        e.insert(QStringLiteral("errores"), errores);
        f = RespuestaFalsa::json(e);
    } else {
        f = RespuestaFalsa::json(estado());
    }
    // Set after the branches, so that answers with a forced status can be held as well.
    f.retener = retener.contains(accion);
    return f;
}
