/*
 * Holds a position and a length in seconds, signals when a stored value differs, and turns seconds
 * into clock text. The formatters drop fractions, so 59.9 reads "0:59".
 */
#include "tiempo.h"
#include "base/programa.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

Tiempo& Tiempo::shared()
{
    return Programa::de<Tiempo>();
}

void Tiempo::setPosicion(double v)
{
    if (v == m_posicion)
        return;
    m_posicion = v;
    Q_EMIT posicionChanged();
}

void Tiempo::setDuracion(double v)
{
    if (v == m_duracion)
        return;
    m_duracion = v;
    Q_EMIT duracionChanged();
}

namespace {

// Whole seconds; a time beyond what 64 bits hold is shown as the largest that fits.
qint64 enteros(double s)
{
    constexpr double tope = 9223372036854775807.0; // 2^63, not representable below it as a double
    // This test comes before the cast because converting a double too large for qint64 is
    // undefined behaviour.
    if (s >= tope)
        return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(s);
}

QString dos(qint64 n)
{
    return QString::number(n).rightJustified(2, u'0');
}

} // namespace

QString mmss(double segundos)
{
    if (!std::isfinite(segundos) || segundos <= 0)
        return QStringLiteral("0:00");
    const qint64 n = enteros(segundos);
    return QString::number(n / 60) + u':' + dos(n % 60);
}

QString duracionTexto(double segundos)
{
    if (std::isfinite(segundos) && segundos >= 3600) {
        const qint64 n = enteros(segundos);
        // For 3725 this gives 1, then 125 / 60 = 2, then 5: "1:02:05"; mmss() would give "62:05".
        return QString::number(n / 3600) + u':' + dos(n % 3600 / 60) + u':' + dos(n % 60);
    }
    return mmss(segundos);
}
