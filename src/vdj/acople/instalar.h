#pragma once

class Programa;

namespace partes::acople {
// The tempo coupling, which starts with the bridge's first link change, and the report of the pool
// tracks played in VirtualDJ.
void instalar(Programa& programa);
} // namespace partes::acople
