/*
 * Derives the edition's name, start section and permitted sections from one embedded value, read
 * on first use and kept for the process.
 */
#include "producto.h"

#include "base/json.h"
#include "informacion.h"

Edicion Edicion::desde(const QJsonObject& informacion)
{
    Edicion e;
    // A missing value means the full edition; an unknown one also behaves so, though actual keeps
    // its text.
    e.actual = json::texto(informacion, QStringLiteral("VRLNProducto")).value_or(QStringLiteral("vireluna"));
    e.esOstrial = e.actual == QStringLiteral("ostrial");
    e.nombre = e.esOstrial ? QStringLiteral("Sigmix") : QStringLiteral("Vireluna");
    return e;
}

Seccion Edicion::inicio() const
{
    return Seccion::de(esOstrial ? Seccion::Caso::miVirtualDJ : Seccion::Caso::inicio);
}

bool Edicion::permitida(const std::optional<Seccion>& seccion) const
{
    if (!esOstrial)
        return true;
    // Having no section is refused here, but accepted by the full edition.
    return seccion && (seccion->caso == Seccion::Caso::set || seccion->caso == Seccion::Caso::miVirtualDJ);
}

namespace Producto {
const Edicion& edicion()
{
    static const Edicion e = Edicion::desde(informacion::datos());
    return e;
}
} // namespace Producto
