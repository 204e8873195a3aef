#pragma once

class Programa;

namespace partes::biblioteca {
// The index of the DJ's VirtualDJ library, read at launch, again when the bridge asks, and
// followed as removable disks come and go.
void instalar(Programa& programa);
} // namespace partes::biblioteca
