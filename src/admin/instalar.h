#pragma once

class Programa;

namespace partes::admin {
// The staff console's model: it follows the session and alone sets the staff flag and badges the
// window reads. Its screens and the window's check come with them, which mark the part installed.
void instalar(Programa& programa);
} // namespace partes::admin
