#pragma once

class Programa;

namespace partes::serviciosMiembro {
// What the service tells the member: the announcements (their unread count in the sidebar), the
// staff's messages (started by the launch order) and today's download counters (refreshed after
// each download's resolution). Their screens come with the window.
void instalar(Programa& programa);
} // namespace partes::serviciosMiembro
