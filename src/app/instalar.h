#pragma once

class Programa;

namespace partes::nucleo {
// Builds the core in its order: settings, notes, language (in force before any window exists),
// network status, selection, the published state of later parts, navigation, the session, the
// member's profile, the staff flag, the menu commands and the launch order.
void instalar(Programa& programa);
} // namespace partes::nucleo
