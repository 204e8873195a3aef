#pragma once

class Programa;

namespace partes::pantallasMisPlaylists {
// The import sheet and the song reader, lent to the main window (its toolbar's links and the
// "importando" sheet). The member's playlists' part stays unfinished until its other screens come.
void instalar(Programa& programa);
} // namespace partes::pantallasMisPlaylists
