#pragma once

class Programa;

namespace partes::peticionesCompa {

// The requests pane of the companion: lent to the compact column and to the wide companion's side
// panel. With it the song requests lend all they promised.
void instalar(Programa& programa);

} // namespace partes::peticionesCompa
