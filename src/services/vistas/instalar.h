#pragma once

class Programa;

namespace partes::pantallasServicios {
// The announcements screen with its banner on the home page and its load in the window, the staff
// message's sheet, and today's counters in the member's footer. They lend the window, the home page
// and the footer their pieces, so they come after them.
void instalar(Programa& programa);
} // namespace partes::pantallasServicios
