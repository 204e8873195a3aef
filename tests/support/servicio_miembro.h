#pragma once

#include "servicio_falso.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the fake service tells the member, as the service speaks it: the announcements (GET
// "/app/anuncios", open to anyone), the staff's messages (POST "/app/mensajes" with "v" = "1"; a read
// mark at ".../leido" makes the message "leido" from then on), answers at "/app/comentario", and
// today's download counters (GET "/vdj/hoy", which asks for the member's token). Each answer can be
// changed, or held, by the test.
class ServicioMiembroFalso
{
public:
    explicit ServicioMiembroFalso(ServicioFalso& servicio);
    // The paths answer 404 again: a request that arrives late meets no dead object.
    ~ServicioMiembroFalso();
    ServicioMiembroFalso(const ServicioMiembroFalso&) = delete;
    ServicioMiembroFalso& operator=(const ServicioMiembroFalso&) = delete;

    // The feed, and a reply of the test's own in its place.
    QJsonArray anuncios;
    std::optional<RespuestaFalsa> respuestaAnuncios;

    // The member's messages, newest first as the service lists them; another status for the list;
    // held list replies wait for soltarRetenidas().
    QList<QJsonObject> mensajes;
    int estadoMensajes = 200;
    bool retenerMensajes = false;
    // Ids marked read, in order; answers received; their status.
    QStringList leidos;
    QList<PeticionRecibida> comentarios;
    int estadoComentario = 200;

    // Today's counters; another status; held replies.
    QJsonObject hoy;
    int estadoHoy = 200;
    bool retenerHoy = false;

    // An announcement and a message as the service sends them.
    static QJsonObject anuncio(const QString& id, const QString& titulo, const QString& tipo = QStringLiteral("Aviso"),
                               const QString& fecha = QStringLiteral("2024-03-05 18:30:00"));
    static QJsonObject mensaje(const QString& id, const QString& texto, bool leido = false);

    static inline const QString kBase = QStringLiteral("/wp-json/vrln/v1");

private:
    RespuestaFalsa listaAnuncios(const PeticionRecibida& p);
    RespuestaFalsa listaMensajes(const PeticionRecibida& p);
    RespuestaFalsa marcarLeido(const PeticionRecibida& p);
    RespuestaFalsa comentario(const PeticionRecibida& p);
    RespuestaFalsa contadores(const PeticionRecibida& p);

    ServicioFalso& m_servicio;
};
