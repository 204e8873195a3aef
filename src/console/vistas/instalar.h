#pragma once

class Programa;

namespace partes::pantallasConsola {
// The frame ticker of the console's display-rate widgets. It is built before any window, so it
// outlives every widget registered with it.
void instalar(Programa& programa);
} // namespace partes::pantallasConsola
