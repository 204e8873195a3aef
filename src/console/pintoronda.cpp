#include "console/pintoronda.h"

#include "console/ondas.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace PintorOnda {

const std::array<QColor, 3>& colores()
{
    static const std::array<QColor, 3> kColores{QColor::fromRgbF(0.95f, 0.25f, 0.22f),
                                                QColor::fromRgbF(0.35f, 0.9f, 0.35f),
                                                QColor::fromRgbF(0.35f, 0.62f, 1.0f)};
    return kColores;
}

QList<Barra> barras(const QRectF& r, const OndaBandas& onda, double desde, double hasta,
                    std::optional<double> tocadoHasta, double paso, double alto)
{
    QList<Barra> lista;
    const double ancho = r.width();
    if (onda.vacia() || !(hasta > desde) || !(ancho > 0) || !(paso > 0))
        return lista;
    const double medio = r.center().y();
    const double s = alto * r.height() * 0.5;
    const double b = std::max(paso > 2 ? paso - 1 : paso - 0.5, 1.0);
    const double q = (hasta - desde) / ancho;
    const qsizetype n = onda.count();
    const QList<float>* bandas[] = {&onda.bajos, &onda.medios, &onda.agudos};
    // The mid and high bars stand narrower inside the low ones.
    constexpr double kEscala[] = {1.0, 0.85, 0.65};

    for (double x = 0; x < ancho; x += paso) {
        const double t = desde + q * x;
        const double f0 = std::floor(t * Ondas::porSegundo);
        const double f1 = std::max(std::floor((t + paso * q) * Ondas::porSegundo), f0 + 1);
        // Before the start of the track or after its end: nothing, the next bars keep their places.
        if (!(f1 > 0) || !(f0 < static_cast<double>(n)))
            continue;
        const qsizetype i0 = static_cast<qsizetype>(std::max(f0, 0.0));
        const qsizetype i1 = static_cast<qsizetype>(std::min(f1, static_cast<double>(n)));
        const bool tocada = tocadoHasta && t < *tocadoHasta;
        for (int banda = 0; banda < 3; ++banda) {
            float pico = 0;
            for (qsizetype i = i0; i < i1; ++i)
                pico = std::max(pico, bandas[banda]->at(i));
            const double h = static_cast<double>(pico) * kEscala[banda] * s;
            // Quiet passages show as gaps rather than hairlines.
            if (h > 0.3)
                lista.append(Barra{QRectF(r.left() + x, medio - h, std::min(b, ancho - x), 2 * h), banda, tocada});
        }
    }
    return lista;
}

void pintar(QPainter& p, const QRectF& r, const OndaBandas& onda, double desde, double hasta,
            std::optional<double> tocadoHasta, double paso, double alto)
{
    const QList<Barra> lista = barras(r, onda, desde, hasta, tocadoHasta, paso, alto);
    if (lista.isEmpty())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Bar by bar: the bars of a band never overlap, so this is what filling them as one path gives,
    // at a small part of the cost (a path of a thousand rectangles took a quarter of a second, a
    // frozen frame every time the scrolling waveform made a tile).
    constexpr float kOpacidad[] = {0.9f, 0.85f, 0.85f};
    for (int banda = 0; banda < 3; ++banda) {
        for (const bool tocada : {true, false}) {
            QColor color = colores()[banda];
            color.setAlphaF(tocada ? 0.32f : kOpacidad[banda]);
            for (const Barra& barra : lista) {
                if (barra.banda == banda && barra.tocada == tocada)
                    p.fillRect(barra.rect, color);
            }
        }
    }
    p.restore();
}

} // namespace PintorOnda
