#pragma once

class Programa;

namespace partes::meGusta {
// The likes store with its file and its sync, read after the first frame. The hearts, the likes
// screen and their wiring come later: until then the part is not marked installed.
void instalar(Programa& programa);
} // namespace partes::meGusta
