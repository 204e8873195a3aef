#pragma once

class Programa;

namespace partes::puente {
// The live deck positions and the bridge to VirtualDJ's plugin, which starts following VirtualDJ
// at launch.
void instalar(Programa& programa);
} // namespace partes::puente
