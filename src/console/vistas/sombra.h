#pragma once

#include <QColor>
#include <QPointF>

class QPainter;
class QPainterPath;
class QRectF;

// The soft glow or shadow that the console's needles, arcs, dots and caps carry: the shape blurred
// by about `radio` points in `color` at `opacidad`, drawn under it (call these before drawing the
// shape itself). Built of a few widening, fading outlines, cheap enough for what is drawn every
// frame; the plain rectangle of a needle is cheapest of all (no antialiasing needed).

// Of a filled shape, moved by `desplazamiento`.
void pintarSombra(QPainter& p, const QPainterPath& forma, const QColor& color, qreal radio, qreal opacidad = 1,
                  QPointF desplazamiento = {});
// Of a rectangle.
void pintarSombra(QPainter& p, const QRectF& rect, const QColor& color, qreal radio, qreal opacidad = 1);
// Of a line stroked `ancho` points wide with round caps (an arc).
void pintarSombraTrazo(QPainter& p, const QPainterPath& linea, qreal ancho, const QColor& color, qreal radio,
                       qreal opacidad = 1);
