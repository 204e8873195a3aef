#pragma once

class Programa;

namespace partes::colaVDJ {
// VirtualDJ's deck queue reaches the screens: the hand-off and the track menu beside VirtualDJ, the
// rows' "+ Cola" button and menu entries, and the long-track question.
void instalar(Programa& programa);
} // namespace partes::colaVDJ
