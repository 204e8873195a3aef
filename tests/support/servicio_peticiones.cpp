/*
 * Answers the poll for a night's song requests and the DJ's actions on it, with the state as the
 * one thing they share. The constructor puts a handler on each path and the destructor swaps it
 * for a 404. Each answer is built when its request arrives, so the test can change the state,
 * status, body or holding between requests. The static builders at the end make the JSON that a
 * test puts into that state.
 */
#include "servicio_peticiones.h"

ServicioPeticionesFalso::ServicioPeticionesFalso(ServicioFalso& servicio) : m_servicio(servicio)
{
    servicio.ruta(QStringLiteral("POST"), kRuta, [this](const PeticionRecibida&) { return responder(); });
    for (const QString& a : kAcciones) {
        // The action is captured by value, since the handler runs long after the loop's reference
        // has ended.
        servicio.ruta(QStringLiteral("POST"), kRuta + QLatin1Char('/') + a,
                      [this, a](const PeticionRecibida& r) { return responderAccion(a, r); });
    }
}

ServicioPeticionesFalso::~ServicioPeticionesFalso()
{
    m_servicio.ruta(QStringLiteral("POST"), kRuta, RespuestaFalsa::json({}, 404));
    for (const QString& a : kAcciones)
        m_servicio.ruta(QStringLiteral("POST"), kRuta + QLatin1Char('/') + a, RespuestaFalsa::json({}, 404));
}

RespuestaFalsa ServicioPeticionesFalso::responderAccion(const QString& accion, const PeticionRecibida& recibida)
{
    // The marks are applied before the answer is chosen, so a status or body set for "marcar"
    // changes what is sent but not what happens to the state.
    if (seguirMarcas && accion == QLatin1String("marcar")) {
        // With "ids" as "3,7" and "estado" as "tocada", requests 3 and 7 become "tocada" and the
        // rest stay. The match is on exact strings: a space after the comma would be part of the
        // id, and a numeric JSON id reads as an empty string.
        const QStringList ids = recibida.campo(QStringLiteral("ids")).split(u',');
        QJsonArray lista = estado.value(QStringLiteral("peticiones")).toArray();
        for (qsizetype i = 0; i < lista.size(); ++i) {
            QJsonObject p = lista.at(i).toObject();
            if (ids.contains(p.value(QStringLiteral("id")).toString()))
                p.insert(QStringLiteral("estado"), recibida.campo(QStringLiteral("estado")));
            lista.replace(i, p);
        }
        // lista is a copy, so nothing changes in the state until it is put back here.
        estado.insert(QStringLiteral("peticiones"), lista);
    }
    const int c = codigoDe.value(accion, 200);
    RespuestaFalsa r = cuerpoDe.contains(accion) ? RespuestaFalsa::crudo(cuerpoDe.value(accion), c)
                                                 : RespuestaFalsa::json(estado, c);
    // Status 0 means that no HTTP answer arrives at all, whatever body was prepared.
    r.noHttp = c == 0;
    r.retener = retener;
    return r;
}

QList<PeticionRecibida> ServicioPeticionesFalso::acciones(const QString& accion) const
{
    return m_servicio.recibidasEn(kRuta + QLatin1Char('/') + accion);
}

RespuestaFalsa ServicioPeticionesFalso::responder()
{
    // The poll has its own status and body; those set per action do not touch it. Holding is
    // shared by both.
    RespuestaFalsa r = cuerpo ? RespuestaFalsa::crudo(*cuerpo, codigo) : RespuestaFalsa::json(estado, codigo);
    r.noHttp = codigo == 0;
    r.retener = retener;
    return r;
}

QList<PeticionRecibida> ServicioPeticionesFalso::revisiones() const
{
    return m_servicio.recibidasEn(kRuta);
}

QJsonObject ServicioPeticionesFalso::peticion(const QString& id, const QString& estado, const QString& tipo,
                                              const QJsonObject& mas)
{
    // The extra keys go in first, so the id, state and kind given as arguments win over the same
    // keys in mas.
    QJsonObject p = mas;
    p.insert(QStringLiteral("id"), id);
    p.insert(QStringLiteral("estado"), estado);
    p.insert(QStringLiteral("tipo"), tipo);
    // A title in mas is kept; otherwise request "4" is called "Canción 4".
    if (!p.contains(QStringLiteral("cancion")))
        p.insert(QStringLiteral("cancion"), QString(QStringLiteral("Canción ") + id));
    return p;
}

QJsonObject ServicioPeticionesFalso::propina(const QString& id, double monto, const QString& via,
                                             const QJsonObject& mas)
{
    QJsonObject t = mas;
    t.insert(QStringLiteral("id"), id);
    t.insert(QStringLiteral("monto"), monto);
    t.insert(QStringLiteral("via"), via);
    return t;
}

QJsonObject ServicioPeticionesFalso::noche(const QJsonArray& peticiones, const QJsonArray& propinas, bool abierto)
{
    // The page's code, links and currency are fixed; only the open flag and the two lists vary.
    return QJsonObject{{QStringLiteral("abierto"), abierto},
                       {QStringLiteral("codigo"), QStringLiteral("ABC")},
                       {QStringLiteral("url"), QStringLiteral("https://vireluna.example/pide/abc")},
                       {QStringLiteral("corta"), QStringLiteral("vrl.example/abc")},
                       {QStringLiteral("peticiones"), peticiones},
                       {QStringLiteral("propinas"), propinas},
                       {QStringLiteral("moneda"), QStringLiteral("USD")}};
}
