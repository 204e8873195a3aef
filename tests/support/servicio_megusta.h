#pragma once

#include "servicio_falso.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// The member's likes on the fake service, as the service speaks them: the account's list
// ("/app/megusta": the whole list without "desde", else the rows changed after that mark, removals
// included), likes delivered compressed (".../poner": "z" is the Base64 of a raw DEFLATE stream of a
// JSON array of tracks, each with its "fecha") and unlikes (".../quitar": "claves" is a JSON array of
// track keys; each leaves a removal mark). Each answer can be changed, or held, by the test.
class ServicioMeGustaFalso
{
public:
    explicit ServicioMeGustaFalso(ServicioFalso& servicio);
    // The paths answer 404 again: a request that arrives late meets no dead object.
    ~ServicioMeGustaFalso();
    ServicioMeGustaFalso(const ServicioMeGustaFalso&) = delete;
    ServicioMeGustaFalso& operator=(const ServicioMeGustaFalso&) = delete;

    // One like the account holds, with the mark of its last change.
    struct Fila
    {
        QJsonObject tema;
        double fecha = 0;
        bool borrada = false;
        qint64 marca = 0;
    };
    // The account's likes by key; the account's number (any JSON value; undefined leaves "usuario"
    // out); the mark of the last change, which each pull sends as "ahora".
    QMap<QString, Fila> cuenta;
    QJsonValue usuario = 7;
    qint64 marca = 1000;

    // A pull answer of the test's own; held answers wait for soltarRetenidas().
    std::optional<RespuestaFalsa> respuestaTraer;
    bool retenerTraer = false;
    // Deliveries answered with another status (0: a transport failure), with "message" on a 429.
    int estadoPoner = 200;
    int estadoQuitar = 200;
    std::optional<QString> mensaje;
    bool retenerPoner = false;
    bool retenerQuitar = false;

    // What arrived: each like delivery's decoded "z", each unlike delivery's keys, each pull's
    // "desde" (none when it had none), and deliveries whose field did not decode.
    QList<QJsonArray> ponerRecibidas;
    // The JSON text of each decoded "z", as sent.
    QList<QByteArray> ponerTextos;
    QList<QStringList> quitarRecibidas;
    QList<std::optional<QString>> desdes;
    int ilegibles = 0;

    // A like the account holds, as if made on another computer.
    void poner(const QJsonObject& tema, double fecha);
    // The keys of the tracks in a decoded "z", in order.
    static QStringList claves(const QJsonArray& temas);
    // The JSON text a "z" field carries; nothing when it is not Base64 of raw DEFLATE.
    static std::optional<QByteArray> desempaquetar(const QString& z);

    static inline const QString kBase = QStringLiteral("/wp-json/vrln/v1");

private:
    RespuestaFalsa traer(const PeticionRecibida& p);
    RespuestaFalsa ponerRecibido(const PeticionRecibida& p);
    RespuestaFalsa quitarRecibido(const PeticionRecibida& p);

    ServicioFalso& m_servicio;
};
