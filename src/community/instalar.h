#pragma once

class Programa;

namespace partes::comunidad {
// The DJ community's model and where its shared playlists play. Its screens' part marks the area
// installed and lends the neighbours what the model offers.
void instalar(Programa& programa);
} // namespace partes::comunidad
