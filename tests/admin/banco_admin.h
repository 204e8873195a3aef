#pragma once

// What the staff console's tests share: a temporary home, a stopped clock, the core with its staff
// flag, a member signed in (staff unless told otherwise), the staff routes on the test's fake and
// the console's model. Made in init() and dropped in cleanup(), after every held reply is sent.

#include "admin/admin.h"
#include "app/cuenta.h"
#include "app/llavero.h"
#include "app/servicio.h"
#include "base/turnos.h"
#include "support/calma.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/escritorio_falso.h"
#include "support/esperar.h"
#include "support/http_crudo.h"
#include "support/nucleo_prueba.h"
#include "support/reloj_falso.h"
#include "support/secretos_memoria.h"
#include "support/servicio_admin.h"
#include "support/sesion_prueba.h"

#include <QTest>
#include <QUrlQuery>

namespace prueba {
inline const QByteArray kPersonal = tokenDe(1);
inline const QByteArray kMiembro = tokenDe(2);
} // namespace prueba

struct BancoAdmin
{
    BancoAdmin(ServicioFalso& s, bool personal = true) : servicio(s), sesion(guardar(secretos, personal))
    {
        s.olvidarRecibidas();
        FrenoServidor::shared().reiniciar();
    }
    BancoAdmin(const BancoAdmin&) = delete;
    BancoAdmin& operator=(const BancoAdmin&) = delete;

    ServicioFalso& servicio;
    HogarTemporal hogar;
    RelojFalso reloj;
    NucleoPrueba nucleo;
    SecretosMemoria secretos;
    bool sesion;
    Cuenta cuenta;
    bool leida = QTest::qWaitFor([this] { return cuenta.leida(); }, prueba::kPlazoCuelgue);
    ServicioAdminFalso falso{servicio, prueba::kPersonal, prueba::kMiembro};
    Admin adm{cuenta, nucleo.acceso, nucleo.estado};

    bool comprobar() { return prueba::terminar(adm.comprobar()); }
    QStringList pedidas() const { return falso.orden(); }
    // The staff routes asked, without the poll's.
    QStringList pedidasDePantalla() const
    {
        QStringList r = pedidas();
        r.removeAll(QStringLiteral("soy"));
        r.removeAll(QStringLiteral("resumen"));
        return r;
    }
    int cuantas(const QString& ruta) const { return static_cast<int>(falso.pedidas(ruta).size()); }

    // Signs out, then in again through the browser with `token`.
    bool entrarCon(const QByteArray& token)
    {
        EscritorioFalso escritorio;
        servicio.ruta(QStringLiteral("POST"), ServicioAdminFalso::kBase + QStringLiteral("/oauth/token"),
                      RespuestaFalsa::json({{QStringLiteral("access_token"), QString::fromLatin1(token)}}));
        cuenta.salir();
        cuenta.entrar();
        if (escritorio.abiertas.isEmpty())
            return false;
        const auto items = QUrlQuery(escritorio.abiertas.last()).queryItems(QUrl::FullyDecoded);
        const quint16 puerto = static_cast<quint16>(QUrl(items.value(2).second).port());
        prueba::pedirCrudo(puerto, prueba::redireccion("state=" + items.value(3).second.toLatin1() + "&code=c"));
        return QTest::qWaitFor([this] { return cuenta.dentro(); }, prueba::kPlazoCuelgue);
    }

    // Minutes of the fake clock, one at a time: each wakes the poll, whose request ends and whose
    // next wait begins before the next minute.
    void minutos(int n)
    {
        calma();
        for (int i = 0; i < n; ++i) {
            reloj.avanzar(Admin::kMinuto);
            calma();
        }
    }

    // Every request under way has come back and what it woke has run: a poll that asked is waiting
    // for its next minute again, so moving the clock now cannot land before that wait begins.
    // Bounded, not checked: a minute may ask nothing.
    static void calma() { (void)prueba::calma(); }

    // Every reply still held goes out, and every turn comes back.
    bool terminarPendientes()
    {
        servicio.soltarRetenidas();
        return QTest::qWaitFor([] { return TurnosServidor::shared().libres() == 4; }, prueba::kPlazoCuelgue);
    }

private:
    static bool guardar(SecretosMemoria& s, bool personal)
    {
        s.poner(Llavero::servicio(), Llavero::cuenta(),
                "{\"access_token\":\"" + (personal ? prueba::kPersonal : prueba::kMiembro) + "\"}");
        return true;
    }
};
