#include "escritorio.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

namespace plataforma {

namespace {

class EscritorioSistema final : public Escritorio
{
public:
    bool abrir(const QUrl& direccion) override { return QDesktopServices::openUrl(direccion); }

    void revelar(const QString& ruta) override
    {
        // Without a portable "select this file" call, the folder that holds it is opened.
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(ruta).path()));
    }

    bool aLaPapelera(const QString& ruta) override
    {
        // Without the data folder Qt makes the trash's "files" and "info" in the working folder:
        // the file would leave its place for one nobody looks in.
        const QString datos = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (datos.isEmpty() || !QDir().mkpath(datos))
            return false;
        return QFile::moveToTrash(ruta);
    }
};

EscritorioSistema escritorioSistema;
// Read and replaced on the main thread only.
Escritorio* escritorioActual = &escritorioSistema;

} // namespace

Escritorio& Escritorio::actual()
{
    return *escritorioActual;
}

void Escritorio::instalar(Escritorio* escritorio)
{
    escritorioActual = escritorio ? escritorio : &escritorioSistema;
}

bool esDireccionDeAfuera(const QUrl& direccion, bool conCorreo)
{
    if (!direccion.isValid())
        return false;
    const QString esquema = direccion.scheme().toLower();
    if (esquema == u"http" || esquema == u"https")
        return !direccion.host().isEmpty();
    return conCorreo && esquema == u"mailto" && !direccion.path().isEmpty();
}

bool abrirDireccion(const QUrl& direccion, bool conCorreo)
{
    if (!esDireccionDeAfuera(direccion, conCorreo))
        return false;
    return Escritorio::actual().abrir(direccion);
}

QString nombreEquipo()
{
    return QSysInfo::machineHostName();
}

} // namespace plataforma
