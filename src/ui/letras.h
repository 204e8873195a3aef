#pragma once

#include <QFont>

// Type sizes as the design gives them: in points, with symbols as big as their point size.
namespace letras {

// The pixels a symbol of `puntos` points takes at the widget's own scale (72 points to 96 pixels).
int pixeles(qreal puntos);

// `base` at `puntos` points and `peso`.
QFont conPuntos(const QFont& base, qreal puntos, QFont::Weight peso = QFont::Normal);

} // namespace letras
