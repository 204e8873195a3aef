#pragma once

class Programa;

namespace partes::compa {
// Companion mode's controller, lent to the core (menus, keys, navigation, the delegate) and to the
// bridge, which opens, leaves and re-places the companion as VirtualDJ starts and quits.
void instalar(Programa& programa);
} // namespace partes::compa
