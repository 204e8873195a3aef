#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// A text piece of a layer widget (times, remaining time, pitch): one line, never cut, in the
// system font at a size in points, aligned to the right of its frame by default so that changing
// figures do not move its end.
struct CapaTexto
{
    QString texto;
    QFont letra;
    QColor color;
    bool derecha = true;
    // Centred in its frame instead (the pitch read-out's two lines).
    bool centrado = false;
    QRectF marco;

    void pintar(QPainter& p) const;
};

// A new text piece of `tamano` points and `peso`, in the palette's text colour.
CapaTexto capaTexto(qreal tamano, QFont::Weight peso, bool derecha = true);
