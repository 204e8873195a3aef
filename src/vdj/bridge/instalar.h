#pragma once

class Programa;

namespace partes::puente {
// The live deck positions, the bridge to VirtualDJ's plugin, which starts following VirtualDJ
// at launch, and the deck queue.
void instalar(Programa& programa);
} // namespace partes::puente
