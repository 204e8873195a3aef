#pragma once

class Programa;

namespace partes::pantallasInicio {
// The home page for the home section, with the house playlist screen over it.
void instalar(Programa& programa);
} // namespace partes::pantallasInicio
