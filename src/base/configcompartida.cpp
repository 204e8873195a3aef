#include "configcompartida.h"

#include "archivos.h"
#include "rutas.h"

QString rutaConfigCompartida()
{
    return rutas::soporteVDJ() + QStringLiteral("/Vireluna.config");
}

bool modificarConfigCompartida(const std::function<void(QJsonObject&)>& cambiar)
{
    // Compact, as the plugins write it.
    return modificarObjetoJson(rutaConfigCompartida(), cambiar, true);
}
