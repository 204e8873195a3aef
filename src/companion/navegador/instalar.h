#pragma once

class Programa;

// The companion's browser: the folder tree and the central list, over the catalogue, the library,
// the bridge, the house queue and the member's playlists.
namespace partes::navegadorCompa {
void instalar(Programa& programa);
}
