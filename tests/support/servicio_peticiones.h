#pragma once

#include "servicio_falso.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The song requests on the fake service: the poll ("/app/peticiones", form fields "v" and "resta")
// answered with the night's state the test sets, as the service builds it (the page, "peticiones",
// "propinas", "config", "horario"...). The test can answer with another status or a body that is not
// JSON, and hold answers until it lets them go (ServicioFalso::soltarRetenidas), each with the state
// as it was when its request arrived. The DJ's actions below it ("abrir", "marcar", "ordenar",
// "propina/verificar", "limpiar", "forzar", "config", "disco") answer with the same state, or with
// the status and body the test sets for that action.
class ServicioPeticionesFalso
{
public:
    explicit ServicioPeticionesFalso(ServicioFalso& servicio);
    // The path answers 404 again: a request that arrives late meets no dead object.
    ~ServicioPeticionesFalso();
    ServicioPeticionesFalso(const ServicioPeticionesFalso&) = delete;
    ServicioPeticionesFalso& operator=(const ServicioPeticionesFalso&) = delete;

    QJsonObject estado;
    // Another status (0: no HTTP at all, a transport failure), with this body when given.
    int codigo = 200;
    std::optional<QByteArray> cuerpo;
    bool retener = false;

    // Per action ("marcar"...): another status, and this body in place of the state.
    QHash<QString, int> codigoDe;
    QHash<QString, QByteArray> cuerpoDe;
    // The state follows each "marcar" it answers, as the service's does: the requests named in
    // "ids" take the "estado" sent.
    bool seguirMarcas = false;

    // The polls received, in order.
    QList<PeticionRecibida> revisiones() const;
    // What one action received, in order.
    QList<PeticionRecibida> acciones(const QString& accion) const;

    static inline const QStringList kAcciones{QStringLiteral("abrir"),  QStringLiteral("marcar"),
                                              QStringLiteral("ordenar"), QStringLiteral("propina/verificar"),
                                              QStringLiteral("limpiar"), QStringLiteral("forzar"),
                                              QStringLiteral("config"), QStringLiteral("disco")};

    // One request as the service lists it: its id, state and kind, and the other keys given.
    static QJsonObject peticion(const QString& id, const QString& estado = QStringLiteral("nueva"),
                                const QString& tipo = QStringLiteral("musica"), const QJsonObject& mas = {});
    static QJsonObject propina(const QString& id, double monto, const QString& via = QStringLiteral("paypal"),
                               const QJsonObject& mas = {});
    // An open page with these requests and tips.
    static QJsonObject noche(const QJsonArray& peticiones, const QJsonArray& propinas = {}, bool abierto = true);

    static inline const QString kRuta = QStringLiteral("/wp-json/vrln/v1/app/peticiones");

private:
    RespuestaFalsa responder();
    RespuestaFalsa responderAccion(const QString& accion, const PeticionRecibida& recibida);

    ServicioFalso& m_servicio;
};
