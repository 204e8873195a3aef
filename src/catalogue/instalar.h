#pragma once

class Programa;

namespace partes::catalogo {
// The download settings, the artist genres, the download manager and the pool catalogue; the
// download engine's installation at launch and the prepared files' clean-up at quit.
void instalar(Programa& programa);
} // namespace partes::catalogo
