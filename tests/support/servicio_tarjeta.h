#pragma once

#include "servicio_falso.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>

#include <optional>

// The DJ's public card on the fake service, below "/app/peticiones/tarjeta": the card itself answers
// the whole state (the stored card under "tarjeta", "url", "corta", "sugerido", "nombre", "foto",
// "base", "en_vivo", "agenda", "venues_directorio"); "guardar" stores the JSON object "datos" as it
// comes (the slug in lower case, as the service keeps it), with a new address, and answers the state
// with the test's "errores"; "slug" answers whether the proposed slug, in lower case and without
// what an address cannot hold, is free ("libre", "slug", "message"). Each route can answer another
// status or body, or be held.
class ServicioTarjetaFalso
{
public:
    explicit ServicioTarjetaFalso(ServicioFalso& servicio);
    // The routes answer 404 again: a request that arrives late meets no dead object.
    ~ServicioTarjetaFalso();
    ServicioTarjetaFalso(const ServicioTarjetaFalso&) = delete;
    ServicioTarjetaFalso& operator=(const ServicioTarjetaFalso&) = delete;

    // What the card answers. No card: the key is left out.
    std::optional<QJsonObject> tarjeta;
    QString sugerido = QStringLiteral("dj-luna");
    QString nombre = QStringLiteral("DJ Luna");
    // The DJ's profile photo; none unless the test serves one.
    QString foto;
    QString base = QStringLiteral("https://vireluna.example/dj/");
    std::optional<QString> enVivo;
    QJsonArray agenda;
    QJsonValue venuesDirectorio = 0;
    // Notices of the next saves.
    QJsonArray errores;
    // Slugs already taken, in lower case.
    QSet<QString> ocupados;

    // Per route ("", "guardar", "slug"): another status, and this body in place of the answer.
    QHash<QString, int> codigoDe;
    QHash<QString, QByteArray> cuerpoDe;
    // Routes whose answers are held until the test lets them go.
    QSet<QString> retener;

    QList<PeticionRecibida> pedidas(const QString& accion) const;
    // The state as the card's route answers it now.
    QJsonObject estado() const;
    // The form the service keeps a slug under.
    static QString normalizar(const QString& slug);
    // The address of a stored slug, and its short form.
    QString url(const QString& slug) const { return base + slug; }
    static QString corta(const QString& slug) { return QStringLiteral("vireluna.example/dj/") + slug; }

    static inline const QString kRuta = QStringLiteral("/wp-json/vrln/v1/app/peticiones/tarjeta");
    static inline const QStringList kAcciones{QString(), QStringLiteral("guardar"), QStringLiteral("slug")};

private:
    static QString camino(const QString& accion) { return accion.isEmpty() ? kRuta : kRuta + u'/' + accion; }
    RespuestaFalsa responder(const QString& accion, const PeticionRecibida& r);

    ServicioFalso& m_servicio;
};
