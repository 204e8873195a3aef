/*
 * Draws a console pad's shape, fill, border and press feedback from its style and the state passed
 * in. pintar saves the painter, shrinks it through press, cross-fades the off fill into the colour
 * gradient and restores the painter at the end. The shrinking is therefore undone on return, and a
 * caller must call press itself to make its label shrink with the pad.
 */
#include "console/vistas/estilopad.h"

#include "console/estilovdj.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace {
QColor conAlfa(QColor c, double a)
{
    c.setAlphaF(static_cast<float>(a));
    return c;
}
} // namespace

QPainterPath EstiloPad::forma(const QRectF& r) const
{
    // Half the shorter side caps the radius: a round pad of 60 by 28 gets 14, which makes its ends
    // exact half circles.
    const double radio = std::min(redondo ? 100.0 : EstiloVDJ::radio, std::min(r.width(), r.height()) / 2);
    QPainterPath camino;
    camino.addRoundedRect(r, radio, radio);
    return camino;
}

QColor EstiloPad::relleno(bool encima, bool habilitado)
{
    return encima && habilitado ? EstiloVDJ::padEncima() : EstiloVDJ::pad();
}

QColor EstiloPad::colorTexto(const QPalette& paleta, bool habilitado, double encendido)
{
    // The factor 0.6 multiplies the alpha the placeholder colour already has, so a translucent
    // theme colour becomes fainter still instead of jumping to a fixed alpha.
    const QColor apagado = habilitado ? paleta.color(QPalette::WindowText)
                                      : conAlfa(paleta.color(QPalette::PlaceholderText),
                                                paleta.color(QPalette::PlaceholderText).alphaF() * 0.6);
    if (encendido <= 0)
        return apagado;
    const QColor lit = QColor::fromRgbF(0, 0, 0, 0.85f);
    const auto mezcla = [encendido](float a, float b) { return static_cast<float>(a + (b - a) * encendido); };
    return QColor::fromRgbF(mezcla(apagado.redF(), lit.redF()), mezcla(apagado.greenF(), lit.greenF()),
                            mezcla(apagado.blueF(), lit.blueF()), mezcla(apagado.alphaF(), lit.alphaF()));
}

void EstiloPad::press(QPainter& p, const QRectF& r, double pulsado)
{
    if (pulsado <= 0)
        return;
    // A full press gives 0.94: a pad 100 wide shrinks to 94. Moving the origin to the centre and
    // back takes 3 off either side, where scaling alone would pull the pad toward the painter's
    // origin.
    const double s = 1 - 0.06 * pulsado;
    p.translate(r.center());
    p.scale(s, s);
    p.translate(-r.center());
}

void EstiloPad::pintar(QPainter& p, const QRectF& r, const Estado& e) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    press(p, r, e.pulsado);
    const QPainterPath camino = forma(r);
    const double k = std::clamp(e.encendido, 0.0, 1.0);
    if (k < 1) {
        p.setOpacity(1 - k);
        p.fillPath(camino, relleno(e.encima, e.habilitado));
    }
    if (k > 0) {
        QLinearGradient degradado(r.topLeft(), r.bottomLeft());
        degradado.setColorAt(0, conAlfa(color, 0.95));
        degradado.setColorAt(1, conAlfa(color, 0.75));
        p.setOpacity(k);
        p.fillPath(camino, degradado);
    }
    p.setOpacity(1);
    // The border sits inside the shape.
    p.setPen(QPen(conAlfa(Qt::white, 0.05 + 0.20 * k), 0.5));
    p.setBrush(Qt::NoBrush);
    // The inset of 0.25 is half the 0.5 pen, so the outer edge of the stroke lands on r.
    p.drawPath(forma(r.adjusted(0.25, 0.25, -0.25, -0.25)));
    if (e.pulsado > 0) {
        p.setCompositionMode(QPainter::CompositionMode_Plus);
        p.fillPath(camino, QColor::fromRgbF(1, 1, 1, static_cast<float>(0.08 * e.pulsado)));
    }
    p.restore();
}

namespace EstiloVDJ {

QColor colorKey(const QString& codigo)
{
    return tonoDeKey(codigo).value_or(colores::miVDJ());
}

} // namespace EstiloVDJ
