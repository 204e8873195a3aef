#pragma once

class Programa;

namespace partes::pantallasAcople {

// Lends the console's mixer the tempo coupling's switch. After the console's screens.
void instalar(Programa& programa);

} // namespace partes::pantallasAcople
