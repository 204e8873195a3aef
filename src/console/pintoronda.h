#pragma once

#include <QColor>
#include <QList>
#include <QRectF>

#include <array>
#include <optional>

class QPainter;
struct OndaBandas;

// Draws a stretch of a three-band waveform as three nested, mirrored bar graphs (low red, mid
// green, high blue), the same in the deck's overview strip and in the tiles of the scrolling
// waveform. Keeps nothing between calls; any thread may paint into its own image.
namespace PintorOnda {

// Low, mid and high.
const std::array<QColor, 3>& colores();

struct Barra
{
    QRectF rect;
    // 0 low, 1 mid, 2 high.
    int banda = 0;
    // Before the playhead: drawn dimmed.
    bool tocada = false;
    friend bool operator==(const Barra&, const Barra&) = default;
};

// The bars pintar() fills, in its order within each band. `desde` and `hasta` are the seconds of the
// track shown across the rectangle's width; bars that start before `tocadoHasta` are played; `paso`
// is the bar step in pixels and `alto` the share of the height the loudest bar takes. Nothing
// reaches outside `r`.
QList<Barra> barras(const QRectF& r, const OndaBandas& onda, double desde, double hasta,
                    std::optional<double> tocadoHasta = std::nullopt, double paso = 2, double alto = 0.95);

void pintar(QPainter& p, const QRectF& r, const OndaBandas& onda, double desde, double hasta,
            std::optional<double> tocadoHasta = std::nullopt, double paso = 2, double alto = 0.95);

} // namespace PintorOnda
