#pragma once

class Programa;

namespace partes::pantallasAdmin {
// The staff console's screens and the window's staff check. The window comes first: the check is
// lent to it and the screens go into its section column.
void instalar(Programa& programa);
} // namespace partes::pantallasAdmin
