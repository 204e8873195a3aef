#pragma once

class Programa;

namespace partes::meGusta {
// The likes store with its file and its sync, read after the first frame. The hearts, the likes
// screen and their wiring come with the screens, which mark the part installed.
void instalar(Programa& programa);
} // namespace partes::meGusta

namespace partes::serviciosMiembro {
// What the service tells the member: the announcements (their unread count in the sidebar), the
// staff's messages (started by the launch order) and today's download counters (refreshed after
// each download's resolution). Their screens come with the window.
void instalar(Programa& programa);
} // namespace partes::serviciosMiembro
