#pragma once

class Programa;

namespace partes::karaoke {
// Karaoke mode, built after the player, VirtualDJ's bridge, the house queue and the song requests,
// so its director steers the player from the first track; it follows what comes on air in
// VirtualDJ.
void instalar(Programa& programa);
} // namespace partes::karaoke
