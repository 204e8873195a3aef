/*
 * Works out the colour of a timed blend from the clock value passed in, with no timer of its own.
 * ColorFundido::poner() sets up a blend through fundir(), and en() then gives the colour for any
 * moment. animarHacia() stands apart and moves a plain number with a Qt animation.
 */
#include "console/fundido.h"

#include <QEasingCurve>
#include <QVariantAnimation>
#include <QPointF>

namespace {

// Core Animation's ease-in-ease-out, the curve the console's blends were drawn with.
const QEasingCurve& curva()
{
    static const QEasingCurve c = [] {
        QEasingCurve e(QEasingCurve::BezierSpline);
        e.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        return e;
    }();
    return c;
}

float mezcla(float a, float b, double k)
{
    return static_cast<float>(a + (b - a) * k);
}

} // namespace

QColor Fundido::en(double ahora) const
{
    // Testing the duration first also protects the division below from zero.
    if (dur <= 0 || ahora >= inicio + dur)
        return hasta;
    if (ahora <= inicio)
        return desde;
    const double k = curva().valueForProgress((ahora - inicio) / dur);
    const QColor a = desde.toRgb();
    const QColor b = hasta.toRgb();
    return QColor::fromRgbF(mezcla(a.redF(), b.redF(), k), mezcla(a.greenF(), b.greenF(), k),
                            mezcla(a.blueF(), b.blueF(), k), mezcla(a.alphaF(), b.alphaF(), k));
}

Fundido fundir(const std::optional<QColor>& desde, const QColor& hasta, double ahora, double dur)
{
    // Equal ends and no duration make a blend that is already over.
    if (!desde)
        return Fundido{hasta, hasta, ahora, 0};
    return Fundido{*desde, hasta, ahora, dur};
}

bool ColorFundido::poner(const QColor& color, double ahora, double dur)
{
    // Asking again for the colour it is heading to leaves a running blend alone; restarting it
    // each time would delay its end.
    if (puesto && color == fundido.hasta)
        return false;
    // The colour showing now is taken before the old blend is overwritten, so a change midway
    // continues without a jump.
    fundido = fundir(puesto ? std::optional<QColor>(fundido.en(ahora)) : std::nullopt, color, ahora, dur);
    puesto = true;
    return true;
}

bool animarHacia(bool visible, QVariantAnimation& a, double& valor, double hasta, int ms, QEasingCurve::Type curva)
{
    a.stop();
    if (!visible) {
        valor = hasta;
        return false;
    }
    // Starting from the current value lets an interrupted move carry on from where it stands. Here
    // `valor` itself is written only in the hidden case; while the animation runs, updating it is
    // up to the caller.
    a.setStartValue(valor);
    a.setEndValue(hasta);
    a.setDuration(ms);
    a.setEasingCurve(curva);
    a.start();
    return true;
}
