#pragma once

#include <QtGlobal>

class QPainter;
class QRectF;

// A soft shadow under a rounded rectangle: rings of falling black out to `radio`, `opacidad` in all.
// Painted by the widget itself: a graphics effect would render the widget through a pixmap, and
// one inside another's effect fails to paint.
void sombraSuave(QPainter& p, const QRectF& cuadro, qreal esquina, qreal radio, qreal opacidad);
