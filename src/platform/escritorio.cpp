#include "escritorio.h"

#include <QDesktopServices>
#include <QSysInfo>

namespace plataforma {

namespace {
std::function<void(const QUrl&)>& abridor()
{
    static std::function<void(const QUrl&)> a;
    return a;
}
}

void abrirDireccion(const QUrl& direccion)
{
    if (abridor())
        abridor()(direccion);
    else
        QDesktopServices::openUrl(direccion);
}

void fijarAbridor(std::function<void(const QUrl&)> nuevo)
{
    abridor() = std::move(nuevo);
}

QString nombreEquipo()
{
    return QSysInfo::machineHostName();
}

} // namespace plataforma
