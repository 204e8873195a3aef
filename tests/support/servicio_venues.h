#pragma once

#include "servicio_peticiones.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>

#include <optional>

// The DJ's customers on the fake service: POST "/app/peticiones/clientes" answers `respuesta` (its
// "clientes", "invitados" and "conectados" as the test writes them), or `codigo` with an empty body
// when that is not 200 (0: no HTTP at all); held with `retener`.
class ServicioClientesFalso
{
public:
    explicit ServicioClientesFalso(ServicioFalso& servicio);
    ~ServicioClientesFalso();
    ServicioClientesFalso(const ServicioClientesFalso&) = delete;
    ServicioClientesFalso& operator=(const ServicioClientesFalso&) = delete;

    QJsonObject respuesta;
    int codigo = 200;
    bool retener = false;
    // This body, as it is, in place of the answer (with `codigo`).
    std::optional<QByteArray> cuerpo;

    QList<PeticionRecibida> pedidas() const;

    static inline const QString kRuta = QStringLiteral("/wp-json/vrln/v1/app/peticiones/clientes");

private:
    ServicioFalso& m_servicio;
};

// The venue profiles on the fake service, over the requests' fake (its `estado` is the requests
// state every answer carries, "perfiles" and "perfil" among it). Below "/app/peticiones/perfil/":
// "activar" makes the profile "perfil" the active one, "pausar" sets its "pausado" to the field sent,
// "borrar" takes it out of the list, and "guardar" writes the JSON object "datos" over the profile
// (a new one for "nuevo", with the next id "v1", "v2"...) and adds "guardado" (the id) and the
// "errores" the test sets; each answers the state afterwards. "imagen" keeps the upload and answers
// {"url": `urlImagen`}. Each action can answer another status or body instead, as the test sets it.
// "/app/peticiones/geo" answers the country lists ("paises" = "1": `paises` and `frecuentes`) or a
// country's zones ("pais": `geoDe` of that code, {} for one it lacks); "geo" in `codigoDe` and
// `cuerpoDe` too, held with `retenerGeo`.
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
    QJsonArray paises;
    QJsonArray frecuentes;
    QHash<QString, QJsonObject> geoDe;
    bool retenerGeo = false;

    QList<PeticionRecibida> acciones(const QString& accion) const;
    QList<PeticionRecibida> geos() const;

    // A night's report and the fans' notice (servicio_noches.cpp). "perfil/informe" answers
    // "noches", the report `informes` holds for the night "noche" (the first of `noches` when it
    // comes empty), and the profile's "informe_url" as "enlace" and its "informe_propinas" (1 or
    // true) as a boolean; a profile saved with "informe_crear" or "informe_nuevo" gets a new link
    // at the next report. "fans" (with "v" = "1") answers `fans`; "fans/vista" answers `vistaFans`;
    // "fans/enviar" (with "confirmar" = "1") answers `envioFans` and counts one more "usados".
    // Their keys in `codigoDe` and `cuerpoDe`: "informe", "fans", "fans/vista", "fans/enviar".
    QJsonArray noches;
    QHash<QString, QJsonObject> informes;
    QJsonObject fans;
    QJsonObject vistaFans;
    QJsonObject envioFans;
    // Of those routes, the ones whose answers are held.
    QSet<QString> retenerNoches;
    QList<PeticionRecibida> nocheEn(const QString& ruta) const;
    static inline const QStringList kRutasNoches{QStringLiteral("informe"), QStringLiteral("fans"),
                                                 QStringLiteral("fans/vista"), QStringLiteral("fans/enviar")};

    static inline const QStringList kAcciones{QStringLiteral("activar"), QStringLiteral("pausar"),
                                              QStringLiteral("borrar"), QStringLiteral("guardar"),
                                              QStringLiteral("imagen")};
    static inline const QString kRuta = QStringLiteral("/wp-json/vrln/v1/app/peticiones/perfil/");
    static inline const QString kRutaGeo = QStringLiteral("/wp-json/vrln/v1/app/peticiones/geo");

private:
    RespuestaFalsa responder(const QString& accion, const PeticionRecibida& r);
    RespuestaFalsa responderGeo(const PeticionRecibida& r);
    static QString caminoNoche(const QString& ruta);
    void rutasNoches(bool atender);
    RespuestaFalsa responderNoche(const QString& ruta, const PeticionRecibida& r);

    ServicioPeticionesFalso& m_peticiones;
    ServicioFalso& m_servicio;
    int m_nuevos = 0;
    int m_enlaces = 0;
};
