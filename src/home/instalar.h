#pragma once

class Programa;

namespace partes::inicio {
// The member's saved browse filters, the covers of house-playlist songs, the service's playlists and
// the weekly lists, and the house play queue, which the player tells of its crossfades.
void instalar(Programa& programa);
} // namespace partes::inicio
