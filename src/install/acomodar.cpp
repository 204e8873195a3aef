#include "install/acomodar.h"

#include "base/anotar.h"
#include "platform/medioinstalador.h"

#include <QCoreApplication>

namespace Acomodar {

bool alAbrir()
{
    const plataforma::MedioInstalador medio = plataforma::medioInstalador(QCoreApplication::applicationFilePath());
    // Only the Mac moves itself out of a disk image or ejects one; here this is written down, never acted on.
    if (medio.desdeElInstalador || !medio.volumenes.isEmpty())
        anotar(QStringLiteral("abierta desde el medio del instalador; aquí no se mueve ni se expulsa"));
    return medio.desdeElInstalador;
}

} // namespace Acomodar
