#pragma once

class QMenu;
class QMimeData;
class QPixmap;
class QPoint;
class QWidget;

// The pointer gestures that hand control to the window system until they end: dragging data out of
// a widget and a context menu. Widgets start them through here; tests install a fake that writes
// down each drag and menu instead of entering the system's loop.
class Gestos
{
public:
    virtual ~Gestos() = default;

    // Drags `datos` out of `origen` (copy, link or move; copy preferred), with `imagen` under the
    // pointer at `puntoCaliente`. Takes the data; returns when the drag has ended.
    virtual void arrastrar(QWidget* origen, QMimeData* datos, const QPixmap& imagen, const QPoint& puntoCaliente) = 0;
    // Shows `menu` at the screen point `global`; returns once an entry is chosen or it is dismissed.
    virtual void mostrarMenu(QMenu& menu, const QPoint& global) = 0;

    static Gestos& actual();
    // Replaces the gestures for the whole process; nullptr restores the system's.
    static void instalar(Gestos* gestos);
};
