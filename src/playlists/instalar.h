#pragma once

class Programa;

namespace partes::misPlaylists {
// The store of the member's playlists with its file and its sync, and the names of their sections.
// Its screens, offline copies and the import come later; the screens built before it connect their
// own neighbours to the store.
void instalar(Programa& programa);
} // namespace partes::misPlaylists
