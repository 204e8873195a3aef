#pragma once

#include "servicio_falso.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The member's playlists on the fake service, as the service speaks them: the account's list
// ("/app/mis-playlists"), deletions (".../borrar", which leave a deletion mark) and compressed
// uploads (".../guardar": "z" is the Base64 of a raw DEFLATE stream of the playlist's JSON). An upload
// older than the copy kept is answered with that copy and "viejo". Each answer can be changed, or
// held, by the test.
class ServicioPlaylistsFalso
{
public:
    explicit ServicioPlaylistsFalso(ServicioFalso& servicio);
    // The paths answer 404 again: a request that arrives late meets no dead object.
    ~ServicioPlaylistsFalso();
    ServicioPlaylistsFalso(const ServicioPlaylistsFalso&) = delete;
    ServicioPlaylistsFalso& operator=(const ServicioPlaylistsFalso&) = delete;

    // The account's copies in the order the service lists them, and the account's number (any JSON
    // value; undefined leaves "usuario" out).
    QList<QJsonObject> playlists;
    QJsonValue usuario = 7;
    // A reply of the test's own for the list; held replies wait for soltarRetenidas().
    std::optional<RespuestaFalsa> respuestaLista;
    bool retenerLista = false;
    // Deletions answered with another status, by id (0: a transport failure, which the client's
    // network layer may send again before it gives up).
    QHash<QString, int> estadoBorrar;
    // The status of deletions of any other id (for ids the program makes up itself).
    int estadoBorrarOtras = 200;
    // Uploads answered with another status (0: as above), with "message" on a 429.
    int estadoGuardar = 200;
    std::optional<QString> mensaje;
    bool retenerGuardar = false;

    // What arrived: list requests, ids asked to delete, uploaded records (their decoded "z"), and
    // uploads whose "z" did not decode to a JSON object.
    int listasPedidas = 0;
    QStringList borrarPedidas;
    QList<QJsonObject> subidas;
    int zIlegibles = 0;

    // Adds the copy or replaces the one with its id.
    void poner(const QJsonObject& playlist);
    std::optional<QJsonObject> copia(const QString& id) const;
    // A playlist object as the service sends one.
    static QJsonObject playlist(const QString& id, const QString& nombre, double actualizada,
                                const QJsonArray& temas = {});
    // The record a "z" field carries; nothing when it is not Base64 of raw DEFLATE of a JSON object.
    static std::optional<QJsonObject> desempaquetar(const QString& z);

    static inline const QString kBase = QStringLiteral("/wp-json/vrln/v1");

private:
    RespuestaFalsa lista();
    RespuestaFalsa borrar(const PeticionRecibida& p);
    RespuestaFalsa guardar(const PeticionRecibida& p);
    qsizetype indice(const QString& id) const;

    ServicioFalso& m_servicio;
    qint64 m_proximoCrate = 500;
};
