/*
 * Turns design points into whole pixel sizes.
 */
#include "ui/letras.h"

#include "app/tamanoui.h"

#include <algorithm>
#include <cmath>

namespace letras {

int pixeles(qreal puntos)
{
    // 12 points give 16 pixels.
    return static_cast<int>(std::round(puntos * 4.0 / 3.0));
}

int tamano(qreal puntos)
{
    // Never below 1, since setPixelSize() refuses zero or less.
    return std::max(1, static_cast<int>(std::lround(puntos * TamanoUI::actual())));
}

QFont conPuntos(const QFont& base, qreal puntos, QFont::Weight peso)
{
    QFont f = base;
    f.setPixelSize(tamano(puntos));
    f.setWeight(peso);
    return f;
}

} // namespace letras
