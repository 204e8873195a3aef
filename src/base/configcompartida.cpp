#include "configcompartida.h"

#include "archivos.h"
#include "rutas.h"

QString rutaConfigCompartida()
{
    return rutas::soporteVDJ() + QStringLiteral("/Vireluna.config");
}

bool modificarConfigCompartida(const std::function<void(QJsonObject&)>& cambiar)
{
    // Compact: one line that the plugins read whole.
    return modificarObjetoJson(rutaConfigCompartida(), cambiar, true);
}
