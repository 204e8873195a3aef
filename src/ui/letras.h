#pragma once

#include <QFont>

// Type sizes as the design gives them: points of a 1x screen, which are the toolkit's logical
// (device-independent) pixels, times the interface scale; symbols are as big as their point size.
namespace letras {

// The pixels a symbol of `puntos` points takes at the widget's own scale (72 points to 96 pixels).
int pixeles(qreal puntos);

// The logical pixel size of the design's text size `puntos`, at the interface scale.
int tamano(qreal puntos);

// `base` at the design's text size `puntos` and `peso`. Every text size of the screens goes
// through here: a Qt point is a third larger than the design's on a 96 dpi screen.
QFont conPuntos(const QFont& base, qreal puntos, QFont::Weight peso = QFont::Normal);

} // namespace letras
