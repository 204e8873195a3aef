#pragma once

// What the DJ area's screen tests share: the community's bench (a signed-in session, the
// community's routes on the fake service and the model), the picture loader the screens draw with,
// the desktop that takes opened addresses, and replies written as compact tables.

#include "banco_djs.h"
#include "support/escritorio_falso.h"
#include "support/servicio_falso.h"
#include "support/textos.h"
#include "ui/instalar.h"

#include <QJsonDocument>
#include <QJsonObject>

#ifndef Q_MOC_RUN
struct BancoVistasDJs
{
    explicit BancoVistasDJs(ServicioFalso& servicio) : d(servicio) { partes::interfaz::instalar(d.b.c.nucleo.programa); }
    BancoVistasDJs(const BancoVistasDJs&) = delete;
    BancoVistasDJs& operator=(const BancoVistasDJs&) = delete;

    BancoDJs d;
    EscritorioFalso escritorio;

    AreaDJs& area() { return d.area; }
    Navegacion& nav() { return d.b.c.nav; }
    Avisos& avisos() { return d.b.c.nucleo.avisos; }
    NotasVistas& notas() { return d.b.notas; }
    ServicioDJsFalso& djs() { return d.djs; }
};
#endif

namespace prueba {

inline QJsonObject objeto(const char* json)
{
    return QJsonDocument::fromJson(J(json)).object();
}

// A reply: 200 with the object, or the status given; held until released when `retener`.
inline RespuestaFalsa respuestaDJs(const char* json, int estado = 200, bool retener = false)
{
    RespuestaFalsa r = RespuestaFalsa::json(objeto(json), estado);
    r.retener = retener;
    return r;
}

// "k=v" for every form field, in order, "v" left out.
inline QStringList camposDe(const PeticionRecibida& p)
{
    QStringList r;
    for (const auto& [k, v] : p.formulario) {
        if (k != u"v")
            r << k + u'=' + v;
    }
    return r;
}

} // namespace prueba
