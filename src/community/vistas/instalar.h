#pragma once

class Programa;

namespace partes::pantallasComunidad {
// The DJ area's screens: the directory and a DJ's public profile for their sections. The sheet and
// the home page's shelf are lent once the DJ area is complete.
void instalar(Programa& programa);
} // namespace partes::pantallasComunidad
