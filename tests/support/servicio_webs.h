#pragma once

#include "servicio_falso.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The web pages the program's panes show, on the fake service: the event-management pass (POST
// "/vdj/orvalia-pase", with the member's token), a page of the member's business space under "/crm/",
// the flyer editor at "/flyers/" and the classifieds at "/clasificados/", a picture to download
// ("/f.png"), and a frame page ("/marco/") for another origin. The pages report what they see
// (their fragment, each token `window.flyersToken` receives, the files chosen) to "/registro", which
// keeps the texts in order. The same pages answer on "localhost" (another origin, the same port).
class ServicioWebsFalso
{
public:
    explicit ServicioWebsFalso(ServicioFalso& servicio);
    ~ServicioWebsFalso();
    ServicioWebsFalso(const ServicioWebsFalso&) = delete;
    ServicioWebsFalso& operator=(const ServicioWebsFalso&) = delete;

    // The pass reply: its status and "url" (a JSON value of any kind), or a body of the test's own.
    int estadoPase = 200;
    QJsonValue urlPase;
    // Replies of the business page are held until the test lets them go.
    bool retenerCRM = false;

    // What the pages reported, in order.
    QStringList registro;
    // The reported texts that begin with `prefijo`, the prefix taken off.
    QStringList registrados(const QString& prefijo) const;

    // The picture "/f.png" serves.
    static QByteArray imagen();

    static inline const QString kPase = QStringLiteral("/wp-json/vrln/v1/vdj/orvalia-pase");

private:
    RespuestaFalsa pase(const PeticionRecibida& p);
    RespuestaFalsa flyers(const PeticionRecibida& p);

    ServicioFalso& m_servicio;
};
