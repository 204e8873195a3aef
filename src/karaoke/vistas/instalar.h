#pragma once

class Programa;

namespace partes::pantallasKaraoke {
// Karaoke's screens: the karaoke section, the controls in the requests screen's header, the wide
// companion's karaoke tab, the settings window's switch, voice and screen logo, the searches' view of
// karaoke, and the external screen behind the player bar's button. Installed after the screens that
// make those places (the search screen, the companion, the settings window, the requests screen)
// and karaoke mode; karaoke is complete with it.
void instalar(Programa& programa);
} // namespace partes::pantallasKaraoke
