#pragma once

#include <QColor>
#include <QEasingCurve>

#include <optional>

// A timed colour blend: what a painted colour shows while it changes from `desde` to `hasta`,
// eased in and out over `dur` seconds of the media clock. A widget keeps one per colour it blends
// and asks for frames (animando) while it runs.
struct Fundido
{
    QColor desde;
    QColor hasta;
    double inicio = 0;
    double dur = 0.25;

    // The colour at `ahora`: `desde` before the start, `hasta` from the end on.
    QColor en(double ahora) const;
    bool termino(double ahora) const { return ahora >= inicio + dur; }
};

// Starts a blend toward `hasta` at `ahora`. Without `desde` there is nothing to blend from: the new
// colour shows at once. A new blend replaces the one running; pass its colour now as `desde` to
// continue from what shows.
Fundido fundir(const std::optional<QColor>& desde, const QColor& hasta, double ahora, double dur = 0.25);

// A painted colour that blends to each new colour it is given, except the first, which shows at
// once (there is nothing to blend from).
struct ColorFundido
{
    Fundido fundido;
    bool puesto = false;

    // Starts a blend toward `color` unless it is already the colour shown or going to be; true when
    // it started one.
    bool poner(const QColor& color, double ahora, double dur = 0.25);
    QColor en(double ahora) const { return fundido.en(ahora); }
    // The colour it ends at.
    QColor meta() const { return fundido.hasta; }
    // A blend still runs: the widget needs frames.
    bool corre(double ahora) const { return puesto && !fundido.termino(ahora); }
};

class QVariantAnimation;

// Moves `valor` to `hasta` through the animation `a`. What is not on screen (`visible` false) takes the
// value at once, since nobody would see the transition: false then, and the caller redraws.
bool animarHacia(bool visible, QVariantAnimation& a, double& valor, double hasta, int ms, QEasingCurve::Type curva);
