#pragma once

class Programa;

namespace partes::inicio {
// The member's saved browse filters. The part is not marked installed until the house play queue
// lends its neighbours.
void instalar(Programa& programa);
} // namespace partes::inicio
