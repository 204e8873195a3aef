#pragma once

class Programa;

namespace partes::compaAncho {
// The wide companion over VirtualDJ as the companion view's wide form.
void instalar(Programa& programa);
} // namespace partes::compaAncho
