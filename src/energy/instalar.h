#pragma once

class Programa;

namespace partes::energia {
// The background energy measuring of the library, lent to the sets so that tracks put into a set
// are measured first.
void instalar(Programa& programa);
} // namespace partes::energia
