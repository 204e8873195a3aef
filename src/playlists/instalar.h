#pragma once

class Programa;

namespace partes::misPlaylists {
// The store of the member's playlists with its file and its sync, the names of their sections, and
// the playlists kept available without internet. Its screens and the import come later; the screens
// built before it connect their own neighbours to the store.
void instalar(Programa& programa);
} // namespace partes::misPlaylists
