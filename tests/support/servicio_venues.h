#pragma once

#include "servicio_peticiones.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>

// The venue profiles on the fake service, over the requests' fake (its `estado` is the requests
// state every answer carries, "perfiles" and "perfil" among it). Below "/app/peticiones/perfil/":
// "activar" makes the profile "perfil" the active one, "pausar" sets its "pausado" to the field sent,
// "borrar" takes it out of the list, and "guardar" writes the JSON object "datos" over the profile
// (a new one for "nuevo", with the next id "v1", "v2"...) and adds "guardado" (the id) and the
// "errores" the test sets; each answers the state afterwards. "imagen" keeps the upload and answers
// {"url": `urlImagen`}. Each action can answer another status or body instead, as the test sets it.
class ServicioVenuesFalso
{
public:
    explicit ServicioVenuesFalso(ServicioPeticionesFalso& peticiones, ServicioFalso& servicio);
    ~ServicioVenuesFalso();
    ServicioVenuesFalso(const ServicioVenuesFalso&) = delete;
    ServicioVenuesFalso& operator=(const ServicioVenuesFalso&) = delete;

    // Per action ("activar"...): another status, and this body in place of the answer.
    QHash<QString, int> codigoDe;
    QHash<QString, QByteArray> cuerpoDe;
    // Answers held until the test lets them go.
    bool retener = false;
    QJsonArray errores;
    QString urlImagen = QStringLiteral("https://img.example/subida.png");

    QList<PeticionRecibida> acciones(const QString& accion) const;

    static inline const QStringList kAcciones{QStringLiteral("activar"), QStringLiteral("pausar"),
                                              QStringLiteral("borrar"), QStringLiteral("guardar"),
                                              QStringLiteral("imagen")};
    static inline const QString kRuta = QStringLiteral("/wp-json/vrln/v1/app/peticiones/perfil/");

private:
    RespuestaFalsa responder(const QString& accion, const PeticionRecibida& r);

    ServicioPeticionesFalso& m_peticiones;
    ServicioFalso& m_servicio;
    int m_nuevos = 0;
};
