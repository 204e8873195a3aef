/*
 * Answers the POST routes behind a venue night's report and the notice to fans, and reads back
 * what they received. One switch installs or withdraws the handlers; all of them end in a single
 * responder, which lets a status or body set by the test win over the normal answer. The report
 * also edits the profile list kept in the requests' state, so a link made by one call is still
 * there for the next.
 */
#include "servicio_venues.h"

#include <QJsonArray>

// A venue night's report and the fans' notice, on the venue profiles' fake.

QString ServicioVenuesFalso::caminoNoche(const QString& ruta)
{
    // The report sits below this fake's own base, while the fans' routes sit below the song
    // requests' path: "fans/vista" becomes "/wp-json/vrln/v1/app/peticiones/fans/vista".
    return ruta == QLatin1String("informe") ? kRuta + ruta : QStringLiteral("/wp-json/vrln/v1/app/peticiones/") + ruta;
}

void ServicioVenuesFalso::rutasNoches(bool atender)
{
    // The handlers capture this, so they must be withdrawn with false before the object goes. Each
    // takes its own copy of ruta, since the loop's reference ends with the loop.
    for (const QString& ruta : kRutasNoches) {
        if (atender)
            m_servicio.ruta(QStringLiteral("POST"), caminoNoche(ruta),
                            [this, ruta](const PeticionRecibida& r) { return responderNoche(ruta, r); });
        else
            m_servicio.ruta(QStringLiteral("POST"), caminoNoche(ruta), RespuestaFalsa::json({}, 404));
    }
}

QList<PeticionRecibida> ServicioVenuesFalso::nocheEn(const QString& ruta) const
{
    return m_servicio.recibidasEn(caminoNoche(ruta));
}

RespuestaFalsa ServicioVenuesFalso::responderNoche(const QString& ruta, const PeticionRecibida& r)
{
    RespuestaFalsa f;
    const int codigo = codigoDe.value(ruta, 200);
    const auto falta = [](const char* que) {
        return RespuestaFalsa::json({{QStringLiteral("message"), QString::fromUtf8(que)}}, 400);
    };
    // A body set for the route is sent raw, even with status 200; a status alone gets an empty
    // JSON object. Code 0 stands for a transport failure, so noHttp is set.
    if (codigo != 200 || cuerpoDe.contains(ruta)) {
        f = cuerpoDe.contains(ruta) ? RespuestaFalsa::crudo(cuerpoDe.value(ruta), codigo) : RespuestaFalsa::json({}, codigo);
        f.noHttp = codigo == 0;
    } else if (ruta == QLatin1String("informe")) {
        const QString id = r.campo(QStringLiteral("perfil"));
        QString noche = r.campo(QStringLiteral("noche"));
        // A request that names no night gets the first one listed; with no nights the name stays
        // empty.
        if (noche.isEmpty() && !noches.isEmpty())
            noche = noches.first().toString();
        QJsonObject respuesta{{QStringLiteral("noches"), noches}, {QStringLiteral("informe"), informes.value(noche)}};
        // Taken by reference, because the new link has to outlive this answer.
        QJsonObject& estado = m_peticiones.estado;
        QJsonArray perfiles = estado.value(QStringLiteral("perfiles")).toArray();
        for (qsizetype i = 0; i < perfiles.size(); ++i) {
            QJsonObject p = perfiles.at(i).toObject();
            if (p.value(QStringLiteral("id")).toString() != id)
                continue;
            // What the profile's saves asked for: a new link, the old one gone.
            if (p.contains(QStringLiteral("informe_crear")) || p.contains(QStringLiteral("informe_nuevo"))) {
                // Both marks are removed once served, so asking for the report again keeps the
                // same link instead of making another.
                p.remove(QStringLiteral("informe_crear"));
                p.remove(QStringLiteral("informe_nuevo"));
                // The counter goes up before it is used: for profile "5" with the counter at 2,
                // the link ends in "5-3".
                p.insert(QStringLiteral("informe_url"),
                         QStringLiteral("https://vireluna.example/informe/%1-%2").arg(id).arg(++m_enlaces));
                // p and perfiles are copies of the JSON values, so the profile goes back into the
                // array and the array into the state.
                perfiles.replace(i, p);
                estado.insert(QStringLiteral("perfiles"), perfiles);
            }
            const QJsonValue url = p.value(QStringLiteral("informe_url"));
            if (url.isString() && !url.toString().isEmpty())
                respuesta.insert(QStringLiteral("enlace"), url);
            const QJsonValue propinas = p.value(QStringLiteral("informe_propinas"));
            // True and the number 1 both count as on; anything else, the string "1" or a missing
            // key included, gives false.
            respuesta.insert(QStringLiteral("informe_propinas"), propinas == QJsonValue(true) || propinas == QJsonValue(1));
        }
        f = RespuestaFalsa::json(respuesta);
    } else if (ruta == QLatin1String("fans")) {
        f = r.campo(QStringLiteral("v")) == QLatin1String("1") ? RespuestaFalsa::json(fans) : falta("Falta v.");
    } else if (ruta == QLatin1String("fans/vista")) {
        f = RespuestaFalsa::json(vistaFans);
    } else if (r.campo(QStringLiteral("confirmar")) != QLatin1String("1")) {
        f = falta("Falta confirmar.");
    } else {
        // A confirmed send uses up one notice, which shows in the next "fans" answer. A missing
        // count reads as 0 and becomes 1.
        fans.insert(QStringLiteral("usados"), fans.value(QStringLiteral("usados")).toInt() + 1);
        f = RespuestaFalsa::json(envioFans);
    }
    // Holding applies to whichever answer was chosen above, errors included.
    f.retener = retenerNoches.contains(ruta);
    return f;
}
