#pragma once

#include "servicio_admin.h"
#include "servicio_djs.h"
#include "servicio_falso.h"
#include "servicio_megusta.h"
#include "servicio_miembro.h"
#include "servicio_peticiones.h"
#include "servicio_playlists.h"
#include "servicio_pool.h"
#include "servicio_tarjeta.h"
#include "servicio_venues.h"
#include "servicio_webs.h"

#include <QByteArray>

// The whole service for a walk through every screen: each fake of its routes on one ServicioFalso
// (reached at the REST base, as VRLN_API points the program), filled with an evening's sample data:
// the pool's genres and tracks, the member's playlists and likes, a night of requests and tips with
// two venues, a DJ directory with profiles and shared playlists, the staff's messages and the
// announcements, and a staff console for the token `personal` (members, money, comments...).
// Besides the fakes of their own, it answers the pool's new playlists ("/app/playlists") and the
// member's saved browse filters ("/app/favoritos", ".../guardar" adds one, ".../quitar" takes the
// "id" out) as the service does. The plugin packages and the update manifest stay unanswered: an
// answer would install packages in the test's home.
class ServicioMuestra
{
public:
    ServicioMuestra(ServicioFalso& servicio, const QByteArray& personal);
    ~ServicioMuestra();
    ServicioMuestra(const ServicioMuestra&) = delete;
    ServicioMuestra& operator=(const ServicioMuestra&) = delete;

    static inline const QString kBase = QStringLiteral("/wp-json/vrln/v1");

    ServicioPoolFalso pool;
    ServicioPlaylistsFalso playlists;
    ServicioMeGustaFalso meGusta;
    ServicioMiembroFalso miembro;
    ServicioPeticionesFalso peticiones;
    ServicioVenuesFalso venues;
    ServicioTarjetaFalso tarjeta;
    ServicioDJsFalso djs;
    ServicioAdminFalso admin;
    ServicioClientesFalso clientes;
    ServicioWebsFalso webs;

private:
    RespuestaFalsa favoritos(const PeticionRecibida& p);

    ServicioFalso& m_servicio;
    QList<QJsonObject> m_favoritos;
};
