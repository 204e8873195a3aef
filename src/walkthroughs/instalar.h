#pragma once

class Programa;

namespace partes::guiones {
// The built-in walkthroughs: the shared log and pictures, the app walkthrough and the set builder's.
// They take over the playlists' first sync when a test session names a phase, and tell the bridge
// whether one runs. Last of all: they drive every other part.
void instalar(Programa& programa);
} // namespace partes::guiones
