#pragma once

class Programa;

namespace partes::sets {
// The store of the DJ's sets and the names of their sections. The set builder's screens and the
// energy measuring come later: until then the part is not marked installed.
void instalar(Programa& programa);
} // namespace partes::sets
