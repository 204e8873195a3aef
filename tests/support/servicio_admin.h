#pragma once

#include "servicio_falso.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <optional>

// The staff console's routes on the fake service: every one a POST below "/app/admin/", told apart
// by the access token. To the staff token "soy" answers {"admin":1} and every other route 200 with
// an empty object, until the test gives a route a standing reply or queues replies for its next
// requests (held ones wait for ServicioFalso::soltarRetenidas()). To the member token "soy" answers
// {"admin":0} and every other route 403; to any other token every route answers 401.
class ServicioAdminFalso
{
public:
    ServicioAdminFalso(ServicioFalso& servicio, QByteArray tokenPersonal, QByteArray tokenMiembro);
    // The routes answer 404 again: a request that arrives late meets no dead object.
    ~ServicioAdminFalso();
    ServicioAdminFalso(const ServicioAdminFalso&) = delete;
    ServicioAdminFalso& operator=(const ServicioAdminFalso&) = delete;

    // Every staff route.
    static const QStringList& rutas();
    // The service's base, "/app/admin/" and the route.
    static QString camino(const QString& ruta);

    void responder(const QString& ruta, const RespuestaFalsa& respuesta);
    void encolar(const QString& ruta, const RespuestaFalsa& respuesta);
    // A standing reply for the requests to `ruta` whose form field `campo` holds `valor` (one
    // member's account by its "id"); before the route's own standing reply, after its queue.
    void responderSi(const QString& ruta, const QString& campo, const QString& valor, const RespuestaFalsa& respuesta);
    // The form fields of the `i`-th request to `ruta` (from 0), as sent; empty when there is none.
    QList<QPair<QString, QString>> campos(const QString& ruta, int i) const;
    // The requests a route received, in order; and every staff route asked, in order.
    QList<PeticionRecibida> pedidas(const QString& ruta) const;
    QStringList orden() const;
    // The same, of one token only.
    QStringList ordenDe(const QByteArray& token) const;

    // From now on the comments and announcements routes keep these as the service would: the
    // inbox lists the unattended comments (every one with "todos"="1") and a mark attends one; the
    // list of announcements shows them, publishing adds one and hiding flips one by its "id".
    // Standing and queued replies still come first.
    void ponerComentarios(const QList<QJsonObject>& comentarios);
    void ponerAnuncios(const QList<QJsonObject>& anuncios);
    const QList<QJsonObject>& comentarios() const { return m_comentarios; }
    const QList<QJsonObject>& anuncios() const { return m_anuncios; }

    static inline const QString kBase = QStringLiteral("/wp-json/vrln/v1");

private:
    RespuestaFalsa atender(const QString& ruta, const PeticionRecibida& p);
    std::optional<RespuestaFalsa> conEstado(const QString& ruta, const PeticionRecibida& p);

    ServicioFalso& m_servicio;
    QByteArray m_personal;
    QByteArray m_miembro;
    QHash<QString, RespuestaFalsa> m_fijas;
    QHash<QString, QQueue<RespuestaFalsa>> m_colas;
    struct Condicionada
    {
        QString campo;
        QString valor;
        RespuestaFalsa respuesta;
    };
    QHash<QString, QList<Condicionada>> m_condicionadas;
    bool m_conComentarios = false;
    bool m_conAnuncios = false;
    QList<QJsonObject> m_comentarios;
    QList<QJsonObject> m_anuncios;
};
