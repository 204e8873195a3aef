/*
 * Turns the reply to a staff action into nothing when it worked, or into the one line to show when
 * it did not.
 */
#include "admin/accionadm.h"

#include "admin/ayudasadm.h"
#include "admin/cargaadm.h"
#include "app/idioma.h"

namespace adm {

std::optional<QString> falloDeAccion(const Cuenta::Resultado& r)
{
    const QString error = tx(r.respuesta.value(QLatin1String("error")));
    const bool bien = r.estado >= 200 && r.estado < 300;
    if (bien && !r.respuesta.contains(QLatin1String("error")))
        return std::nullopt;
    if (!error.isEmpty())
        return error;
    // An "error" that reads as empty text, such as null or an object, still fails a 2xx reply.
    if (bien)
        return L("El servicio no lo hizo.");
    return CargaAdm::textoFallo(r.estado);
}

bool bandera(const QJsonValue& valor)
{
    if (valor.isBool())
        return valor.toBool();
    return valor.isDouble() && valor.toDouble() == 1.0;
}

} // namespace adm
