#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

// Where the companion goes: VirtualDJ's main window among the windows it shows, the frames of the
// wide companion over it, the member's own frame and the column at the screen's edge. Pure
// functions over rectangles in the program's screen coordinates (origin at the top left of the
// primary screen, y growing downwards).
namespace colocacion {

// A screen: its whole frame and the part windows may use (without panels and docks).
struct Pantalla
{
    QRect marco;
    QRect visible;
};

// A window of VirtualDJ big enough to be its main one.
struct Candidata
{
    quint32 numero = 0;
    QRect marco;
    bool enPantalla = false;
};

// The smallest main window of VirtualDJ.
inline constexpr int kAnchoVDJ = 800;
inline constexpr int kAltoVDJ = 500;

// The percentage (truncated) of `marco` that lies on the primary screen's frame.
int cobertura(const QRect& marco, const QRect& primaria);

// VirtualDJ's main window among `candidatas` (front to back). The one chosen last time (`ultima`)
// stays while it is on screen or none is; otherwise an on-screen one before one that is not, then
// the one most on the primary screen, then the larger, then the earlier. `ultima` becomes the choice.
std::optional<Candidata> elegirVentana(const QList<Candidata>& candidatas, const QRect& primaria,
                                       std::optional<quint32>& ultima);

// The wide companion's frame over VirtualDJ's window `vdj`: its whole window or screen (`todo`),
// else its browser band, the lower 46 % (at least 240 points, at most the whole). `pantallas` lists
// the primary first; `deVentana` is the companion's own screen, `marcoVentana` its frame.
QRect sobreVDJ(const std::optional<QRect>& vdj, const QList<Pantalla>& pantallas,
               const std::optional<Pantalla>& deVentana, const QRect& marcoVentana, bool todo);

// The member's own frame, as stored, when it is at least 500 × 200 and lies on some screen.
std::optional<QRect> marcoLibre(const QString& texto, const QList<Pantalla>& pantallas);
// A frame as it is stored: "{{x, y}, {width, height}}".
QString textoMarco(const QRect& marco);
std::optional<QRect> leerMarco(const QString& texto);

// The compact column: 400 wide, 10 from the right and top edges of `visible`, at most 820 high.
QRect columna(const QRect& visible);

// Whether two frames differ by more than 2 points in an edge or a side.
bool difiere(const QRect& a, const QRect& b);

// A frame that lies on no screen (its screen was unplugged) moved onto the primary one, centred and
// no larger than it; any other frame as it is.
QRect enAlgunaPantalla(const QRect& marco, const QList<Pantalla>& pantallas);

} // namespace colocacion
