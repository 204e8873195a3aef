#pragma once

class Programa;

namespace partes::venues {
// The venue model, built after karaoke mode (the active venue's settings go to it) and handed every
// requests state the requests model applies.
void instalar(Programa& programa);
} // namespace partes::venues
