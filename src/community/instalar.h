#pragma once

class Programa;

namespace partes::comunidad {
// The DJ community's model and where its shared playlists play. Its screens come later: until then
// the part is not marked installed and lends its neighbours nothing.
void instalar(Programa& programa);
} // namespace partes::comunidad
