/*
 * Offers a fixed list of zoom factors and the step, label and stored preference that go with them,
 * with steps counted from the factor actual() gives.
 */
#include "tamanoui.h"

#include "app/avisos.h"
#include "app/claves.h"
#include "idioma.h"

#include <cmath>

namespace TamanoUI {

const QList<double>& opciones()
{
    static const QList<double> o{0.8, 0.85, 0.9, 1.0, 1.1, 1.25};
    return o;
}

double actual()
{
    return 1.0;
}

void olvidarSiApagado()
{
    if (!activo)
        Preferencias::shared().quitar(claves::tamanoPantalla);
}

namespace {
qint64 porcentaje(double factor)
{
    return static_cast<qint64>(std::round(factor * 100));
}
}

void paso(int n)
{
    const auto& o = opciones();
    qsizetype indice = o.indexOf(actual());
    if (indice < 0)
        indice = 3;
    // From 1.0, at index 3, a step of 1 gives 1.1 and -1 gives 0.9; the clamp holds longer steps
    // at 0.8 or 1.25.
    const double nuevo = n == 0 ? 1.0 : o.at(std::clamp<qsizetype>(indice + n, 0, o.size() - 1));
    Preferencias::shared().fijar(claves::tamanoPantalla, nuevo);
    Avisos::shared().setNota(L("Tamaño de la app: %lld %", porcentaje(nuevo)));
}

QString texto(double factor)
{
    // Exact comparison works for factors taken from opciones(), which holds the same literals.
    if (factor == 0.8)
        return L("80 % (lo más chico)");
    if (factor == 1.0)
        return L("100 % (normal)");
    if (factor == 1.25)
        return L("125 % (lo más grande)");
    return QString::number(porcentaje(factor)) + QStringLiteral(" %");
}

} // namespace TamanoUI
