/*
 * Picks the karaoke call's template and fills in its two placeholders.
 */
#include "app/vozkaraoke.h"

#include "app/claves.h"
#include "app/idioma.h"

namespace vozKaraoke {

QString textoPorDefecto()
{
    return L("Próximo en cantar: {nombre}, con {cancion}");
}

QString plantilla(const Preferencias& preferencias)
{
    const QString guardado = preferencias.valor(claves::karaokeVozTexto);
    return guardado.isEmpty() ? textoPorDefecto() : guardado;
}

QString llenar(QString plantilla, const QString& nombre, const QString& cancion)
{
    // The order shows with odd names: a singer called "{cancion}" becomes the song title, while
    // "{nombre}" inside a title stays as it is.
    plantilla.replace(QStringLiteral("{nombre}"), nombre, Qt::CaseSensitive);
    plantilla.replace(QStringLiteral("{cancion}"), cancion, Qt::CaseSensitive);
    return plantilla;
}

} // namespace vozKaraoke
