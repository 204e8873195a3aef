#pragma once

class Programa;

namespace partes::pantallasCatalogo {
// The folder and downloads screens, for their sections.
void instalar(Programa& programa);
} // namespace partes::pantallasCatalogo
