#include "install/actualizador.h"

#include "app/servicio.h"

QUrl Actualizador::manifiesto()
{
    QUrl direccion = raizWeb();
    direccion.setPath(QStringLiteral("/miembros/wp-content/uploads/vdj/app-mac.json"));
    return direccion;
}
