#pragma once

#include "ui/colores.h"

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QString>

class QPainter;
class QPalette;

// The look of every console pad: a rounded rectangle (or a pill) filled faintly while off, with a
// gradient of its colour while on; brighter under the pointer when enabled, smaller and lighter
// while pressed.
struct EstiloPad
{
    // How a pad stands at the moment it is drawn.
    struct Estado
    {
        bool encima = false;
        bool habilitado = true;
        // How far pressed and how far switched on, 0 to 1 (both animate).
        double pulsado = 0;
        double encendido = 0;
    };

    bool activo = false;
    // The colour of the switched-on state.
    QColor color = colores::pool();
    bool redondo = false;

    QPainterPath forma(const QRectF& r) const;
    // The fill of the pad while off: the hover fill only for an enabled pad under the pointer.
    static QColor relleno(bool encima, bool habilitado);
    // The label's colour: dark on a lit pad, the text colour otherwise, faded when disabled.
    static QColor colorTexto(const QPalette& paleta, bool habilitado, double encendido);
    // Fill, border and press feedback; the caller draws the label inside (after press()).
    void pintar(QPainter& p, const QRectF& r, const Estado& e) const;
    // Scales the painter about the pad's centre as pressing does.
    static void press(QPainter& p, const QRectF& r, double pulsado);
};

namespace EstiloVDJ {
// The colour of a Camelot key; a text that is no code shows in the own library's colour.
QColor colorKey(const QString& codigo);
} // namespace EstiloVDJ
