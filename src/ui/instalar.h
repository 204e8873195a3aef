#pragma once

class Programa;

namespace partes::interfaz {
// The shared loader of remote pictures; choosing a track ends any text editing.
void instalar(Programa& programa);
} // namespace partes::interfaz
