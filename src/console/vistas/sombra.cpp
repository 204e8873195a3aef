/*
 * Paints glows without a real blur, by laying translucent copies of a shape over each other, each
 * a little larger than the next. anillos works out how many copies and their shared colour; paths
 * are then stroked by trazar, while a rectangle is filled directly at growing sizes. A radius or
 * opacity of zero, or an empty shape, paints nothing.
 */
#include "console/vistas/sombra.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

struct Anillos
{
    int cuantos = 0;
    QColor color;
};

// How many outlines, and the colour of each: where they all overlap, at the shape's edge, the glow
// is about half its opacity, as a blur's edge is; it fades to nothing `radio` points out.
Anillos anillos(const QColor& color, qreal radio, qreal opacidad)
{
    const double total = std::clamp(color.alphaF() * opacidad, 0.0, 1.0);
    if (radio <= 0 || total <= 0)
        return {};
    const int n = std::max(2, static_cast<int>(std::ceil(radio)));
    QColor c = color;
    // Solves for the opacity that, laid n times, adds up to half of `total`. With radius 4 and
    // total 1, n is 4 and each copy gets 1 - 0.5^(1/4), about 0.16; four of them together give
    // 0.5.
    c.setAlphaF(static_cast<float>(1.0 - std::pow(1.0 - 0.5 * total, 1.0 / n)));
    return {n, c};
}

void trazar(QPainter& p, const QPainterPath& camino, qreal base, const Anillos& a, qreal radio)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = a.cuantos; i >= 1; --i) {
        // A pen is centred on its path, so the radius counts twice to reach that far on both
        // sides. With base 0 and radius 4, four outlines are 8, 6, 4 and 2 wide and reach 4, 3, 2
        // and 1 points out.
        QPen lapiz(a.color, base + 2.0 * radio * i / a.cuantos);
        lapiz.setJoinStyle(Qt::RoundJoin);
        lapiz.setCapStyle(Qt::RoundCap);
        p.strokePath(camino, lapiz);
    }
    p.restore();
}

} // namespace

void pintarSombra(QPainter& p, const QPainterPath& forma, const QColor& color, qreal radio, qreal opacidad,
                  QPointF desplazamiento)
{
    const Anillos a = anillos(color, radio, opacidad);
    if (a.cuantos == 0 || forma.isEmpty())
        return;
    trazar(p, forma.translated(desplazamiento), 0, a, radio);
}

void pintarSombra(QPainter& p, const QRectF& rect, const QColor& color, qreal radio, qreal opacidad)
{
    const Anillos a = anillos(color, radio, opacidad);
    if (a.cuantos == 0 || rect.isEmpty())
        return;
    for (int i = a.cuantos; i >= 1; --i) {
        const qreal k = radio * i / a.cuantos;
        p.fillRect(rect.adjusted(-k, -k, k, k), a.color);
    }
}

void pintarSombraTrazo(QPainter& p, const QPainterPath& linea, qreal ancho, const QColor& color, qreal radio,
                       qreal opacidad)
{
    const Anillos a = anillos(color, radio, opacidad);
    if (a.cuantos == 0 || linea.isEmpty())
        return;
    trazar(p, linea, ancho, a, radio);
}
