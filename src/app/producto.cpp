#include "producto.h"

#include "informacion.h"

Edicion Edicion::desde(const QJsonObject& informacion)
{
    Edicion e;
    const QJsonValue codigo = informacion.value(QStringLiteral("VRLNProducto"));
    e.actual = codigo.isString() ? codigo.toString() : QStringLiteral("vireluna");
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
    return seccion && (seccion->caso == Seccion::Caso::set || seccion->caso == Seccion::Caso::miVirtualDJ);
}

namespace Producto {
const Edicion& edicion()
{
    static const Edicion e = Edicion::desde(informacion::datos());
    return e;
}
} // namespace Producto
