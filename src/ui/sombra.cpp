/*
 * Fakes a blur by stacking translucent rounded rectangles, largest first; where they overlap, the
 * black builds up towards the box.
 */
#include "ui/sombra.h"

#include <QColor>
#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <cmath>

void sombraSuave(QPainter& p, const QRectF& cuadro, qreal esquina, qreal radio, qreal opacidad)
{
    p.save();
    p.setPen(Qt::NoPen);
    // A radio of 8 gives 4 passes, growing each side by 4, 3, 2 and 1.
    const int pasos = std::max(1, static_cast<int>(std::ceil(radio / 2)));
    for (int i = pasos; i >= 1; --i) {
        const qreal d = radio * i / pasos;
        QColor c(0, 0, 0);
        c.setAlphaF(static_cast<float>(opacidad / pasos * 0.9));
        p.setBrush(c);
        p.drawRoundedRect(cuadro.adjusted(-d / 2, -d / 2, d / 2, d / 2), esquina + d / 2, esquina + d / 2);
    }
    p.restore();
}
