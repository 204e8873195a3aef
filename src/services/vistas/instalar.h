#pragma once

class Programa;

namespace partes::pantallasServicios {
// The announcements screen with its banner on the home page and its load in the window, the staff
// message's sheet, and today's counters in the member's footer. They lend the window, the home page
// and the footer their pieces, so they come after them.
void instalar(Programa& programa);
} // namespace partes::pantallasServicios

namespace partes::pantallasMeGusta {
// The hearts of every row, tile and the player bar, the like entry of every track menu, the key L,
// the sidebar's likes row and its drops, the companion's likes folder and the likes screen. Every
// change of the likes repaints the rows.
void instalar(Programa& programa);
} // namespace partes::pantallasMeGusta
