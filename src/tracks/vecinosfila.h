#pragma once

#include "base/vecino.h"
#include "records/tema.h"

#include <QList>
#include <QObject>
#include <QPalette>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QMenu;
class QPainter;
class QWidget;

// A button that a later part of the program places in every track row (the heart, the VirtualDJ
// queue, the row's menu). Until that part is built the row has no such button and keeps no room for
// it.
class BotonFila
{
public:
    virtual ~BotonFila() = default;
    // The button's size for this track; nothing when the track shows no such button now.
    virtual std::optional<QSizeF> tamano(const Tema& tema) const = 0;
    virtual void pintar(QPainter& p, const QRectF& donde, const Tema& tema, const QPalette& paleta) const = 0;
    // A click. `donde` is the button's rectangle in global coordinates, to anchor a menu.
    virtual void pulsar(const Tema& tema, QWidget* vista, const QRect& donde) = 0;
    virtual QString ayuda(const Tema& tema) const = 0;
    // Whether the button carries a state for the track (a liked heart): over covers, where buttons
    // show only under the pointer, such a button stays in sight.
    virtual bool conEstado(const Tema& tema) const
    {
        Q_UNUSED(tema);
        return false;
    }
};

// Entries a later part adds to the context menu of some tracks.
class EntradasMenu
{
public:
    virtual ~EntradasMenu() = default;
    virtual void anadir(QMenu& menu, const QList<Tema>& temas) = 0;
};

// What track rows and their menus take from the parts built after them. The parts that lend a
// button announce with repintar() when what it shows changed, and every list repaints.
class VecinosFila : public QObject
{
    Q_OBJECT
public:
    static VecinosFila& shared();
    using QObject::QObject;

    // Likes: the heart and the like/unlike entry.
    Vecino<BotonFila> meGusta{"FilaTema.meGusta", Parte::meGusta};
    Vecino<EntradasMenu> opcionMeGusta{"FilaTema.opcionMeGusta", Parte::meGusta};
    // VirtualDJ's deck queue: its button shows only while VirtualDJ is connected (its tamano()
    // answers nothing otherwise), and its menu entries.
    Vecino<BotonFila> masCola{"FilaTema.masCola", Parte::colaVDJ};
    Vecino<EntradasMenu> menuMasCola{"FilaTema.menuMasCola", Parte::colaVDJ};
    // The member's playlists: the row's menu button and "add to a playlist".
    Vecino<BotonFila> menuFila{"FilaTema.menuFila", Parte::misPlaylists};
    Vecino<EntradasMenu> menuAnadirPlaylist{"FilaTema.menuAnadirPlaylist", Parte::misPlaylists};

    void repintar() { Q_EMIT cambiaron(); }

Q_SIGNALS:
    void cambiaron();
};
