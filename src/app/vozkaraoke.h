#pragma once

#include <QString>

class Preferencias;

// The sentence that calls the next karaoke singer: the settings window edits it and tries it out,
// the karaoke mode speaks it.
namespace vozKaraoke {

// The built-in sentence, in the chosen language.
QString textoPorDefecto();
// The stored "karaokeVozTexto", or the built-in sentence while it is empty.
QString plantilla(const Preferencias& preferencias);
// The sentence with every "{nombre}" replaced by the singer, then every "{cancion}" by the song.
QString llenar(QString plantilla, const QString& nombre, const QString& cancion);

} // namespace vozKaraoke
