#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

class QWindow;

namespace plataforma {

// One top-level window as the window system lists it.
struct VentanaListada
{
    // The window system's number for it.
    quint32 numero = 0;
    // The process that shows it (0 when it does not say).
    qint64 pid = 0;
    // The owner's name as the window gives it (its class).
    QString dueno;
    // 0 for an ordinary window; above it, windows kept over others, docks, menus and the like.
    int capa = 0;
    // The outer frame, decorations included, in the program's screen coordinates (origin at the
    // top left of the primary screen, in device-independent pixels).
    QRect marco;
    // Shown now: mapped, not minimised, on the current desktop.
    bool enPantalla = false;

    friend bool operator==(const VentanaListada&, const VentanaListada&) = default;
};

// The windows of every program on the desktop, and what the program may ask of the window system
// for its own window. On X11 it is read and asked through the display's connection; Wayland lets no
// program see or place others' windows, and there the list is never readable. Tests install a fake.
class Ventanas
{
public:
    virtual ~Ventanas() = default;

    // The top-level windows, front to back; nothing when the list cannot be read.
    virtual std::optional<QList<VentanaListada>> lista() = 0;
    // Whether the process `pid` belongs to the application `app` (as Procesos::esDe names it).
    virtual bool deApp(qint64 pid, const QString& app) const = 0;
    // Whether the program places its own windows (X11 and the test platforms; not Wayland, where the
    // compositor does).
    virtual bool colocaVentanas() const = 0;
    // Whether a compositor draws the windows, so that a window's opacity has an effect.
    virtual bool hayCompositor() const = 0;
    // Whether one of the program's windows is the one the member works in.
    virtual bool appActiva() const = 0;
    // Shows `ventana` on every desktop (true), or back on the one it was on (false).
    virtual void enTodosLosEscritorios(QWindow& ventana, bool todos) = 0;
    // Asks another program's window to close as its own close button would (WM_DELETE_WINDOW), which
    // needs no window manager; the program decides. False when it could not be asked.
    virtual bool pedirCierre(quint32 numero) = 0;

    // The window system in use: the display's, unless a test installed another.
    static Ventanas& actual();
    // Replaces it for the whole process; nullptr restores the display's.
    static void instalar(Ventanas* ventanas);
};

} // namespace plataforma
