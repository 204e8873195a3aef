#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>

#include <cstdint>
#include <optional>

struct xcb_connection_t;

// What the platform layer's X11 parts share: the display connection Qt opened, the root window and
// named atoms. Main thread only.
namespace plataforma::x11 {

// The connection of the program's display; nullptr when the program does not run on X11.
xcb_connection_t* conexion();
// The X screen DISPLAY names (":0.1" is screen 1); 0 when it names none.
int numeroPantalla();
// The root window of the display's default screen.
uint32_t raiz(xcb_connection_t* c);
// The atom of `nombre`, made when the server has none yet; 0 when the server did not answer.
uint32_t atomo(xcb_connection_t* c, const char* nombre);

// A property of 32-bit items (windows, atoms, cardinals) of `ventana`; nothing when it is missing or
// of another format.
std::optional<QList<uint32_t>> propiedad32(xcb_connection_t* c, uint32_t ventana, uint32_t nombre, uint32_t tipo,
                                           uint32_t largo = 1024);
// A window manager that follows the desktop conventions (EWMH) runs.
bool hayGestor(xcb_connection_t* c);

// The keycodes that give `simbolo` (a keysym) with or without Shift.
QList<uint8_t> codigosDe(xcb_connection_t* c, uint32_t simbolo);
// The modifier bit of Num Lock on this keyboard (Mod2 on most).
uint16_t mascaraBloqNum(xcb_connection_t* c);

// Display pixels to the program's screen coordinates, by the scale of the screen that holds them.
QRect aLogico(const QRect& nativo);

} // namespace plataforma::x11
