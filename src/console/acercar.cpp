/*
 * Exponential easing toward a target, stateless: callers keep the drawn value between steps.
 */
#include "console/acercar.h"

#include <algorithm>
#include <cmath>

double acercar(double valor, double meta, double tau, double dt)
{
    if (dt <= 0)
        return valor;
    // With tau and dt both 0.1, one step covers 1 - 1/e, about 63% of the gap.
    const double e = valor + (meta - valor) * (1 - std::exp(-dt / std::max(tau, 0.001)));
    return std::abs(meta - e) < 0.0004 ? meta : e;
}

double seguirControl(double visto, double meta, bool local, double intervalo, double dt)
{
    if (visto < 0 || local)
        return meta;
    return acercar(visto, meta, std::clamp(0.35 * intervalo, 0.03, 0.3), dt);
}
