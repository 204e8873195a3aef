#pragma once

class Programa;

namespace partes::pantallasKaraoke {
// Karaoke's screens: the karaoke section, the controls in the requests screen's header, the wide
// companion's karaoke tab, the settings window's switch and voice, and the searches' view of
// karaoke. Installed after the screens that make those places (the search screen, the companion,
// the settings window, the requests screen) and karaoke mode.
void instalar(Programa& programa);
} // namespace partes::pantallasKaraoke
