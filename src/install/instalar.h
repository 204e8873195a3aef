#pragma once

class Programa;

namespace partes::instalacion {
// The action log and the run marker, opened at launch and closed at quit.
void instalar(Programa& programa);
} // namespace partes::instalacion

namespace partes::plugins {
// The managers of VirtualDJ's two plugins, started in the launch order.
void instalar(Programa& programa);
} // namespace partes::plugins
