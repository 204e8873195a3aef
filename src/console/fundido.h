#pragma once

#include <QColor>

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
