#pragma once

#include "servicio_falso.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

// The DJ community's routes on the fake service: every one a POST below "/app/djs/". A route answers
// 200 with an empty object until the test gives it a standing reply; replies queued for a route
// answer its next requests, in order, before the standing one (held ones wait for
// ServicioFalso::soltarRetenidas()).
class ServicioDJsFalso
{
public:
    explicit ServicioDJsFalso(ServicioFalso& servicio);
    // The routes answer 404 again: a request that arrives late meets no dead object.
    ~ServicioDJsFalso();
    ServicioDJsFalso(const ServicioDJsFalso&) = delete;
    ServicioDJsFalso& operator=(const ServicioDJsFalso&) = delete;

    // Every route the community calls.
    static const QStringList& rutas();
    // The path of a route: the service's base, "/app/djs/" and the route.
    static QString camino(const QString& ruta);

    void responder(const QString& ruta, const RespuestaFalsa& respuesta);
    void encolar(const QString& ruta, const RespuestaFalsa& respuesta);
    // The requests a route received, in order.
    QList<PeticionRecibida> pedidas(const QString& ruta) const;
    // The routes of every community request received, in order.
    QStringList orden() const;

    // Objects as the service writes them.
    static QJsonObject dj(qint64 id, const QString& slug, const QString& nombre);
    static QJsonObject playlist(qint64 id, const QString& nombre, const QJsonObject& dj = {},
                                const QJsonValue& temas = QJsonValue::Undefined);

    static inline const QString kBase = QStringLiteral("/wp-json/vrln/v1");

private:
    RespuestaFalsa atender(const QString& ruta);

    ServicioFalso& m_servicio;
    QHash<QString, RespuestaFalsa> m_fijas;
    QHash<QString, QQueue<RespuestaFalsa>> m_colas;
};
