#include "ui/letras.h"

#include <cmath>

namespace letras {

int pixeles(qreal puntos)
{
    return static_cast<int>(std::round(puntos * 4.0 / 3.0));
}

QFont conPuntos(const QFont& base, qreal puntos, QFont::Weight peso)
{
    QFont f = base;
    f.setPointSizeF(puntos);
    f.setWeight(peso);
    return f;
}

} // namespace letras
