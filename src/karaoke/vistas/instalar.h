#pragma once

class Programa;

namespace partes::pantallasKaraoke {
// Connects karaoke mode to the settings window's switch, voice line and "Probar voz". Installed
// after the settings window (which makes its neighbours) and karaoke mode.
void instalar(Programa& programa);
} // namespace partes::pantallasKaraoke
