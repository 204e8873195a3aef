/*
 * Draws a rotary control in two stages: actualizar() turns the live mixer value into m_visto and
 * the two arc ends, and pintar() only reads those. Setters that change which value is shown, or
 * where its arc starts, go through olvidar(), which drops the value drawn so far; those that
 * affect only the look ask for a plain update().
 */
#include "console/vistas/perillacapas.h"

#include "console/acercar.h"
#include "console/vistas/sombra.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr double kAnchoCapas = 3;

// The knob's track from fraction `a` to `b`: 270° clockwise from the lower left over the top.
QPainterPath pista(const QRectF& caja, double a, double b)
{
    // Qt counts angles anticlockwise from three o'clock, hence the negative sweep. With a = 0.5
    // and b = 0.75 the arc starts at 90°, the top, and runs 67.5° clockwise.
    QPainterPath camino;
    camino.arcMoveTo(caja, 225 - a * 270);
    camino.arcTo(caja, 225 - a * 270, -(b - a) * 270);
    return camino;
}

} // namespace

void PerillaCapas::olvidar()
{
    m_visto = -1;
    refrescar();
}

void PerillaCapas::setDeck(int deck)
{
    if (deck == m_deck)
        return;
    m_deck = deck;
    olvidar();
}

void PerillaCapas::setCampo(const QString& campo)
{
    if (campo == m_campo)
        return;
    m_campo = campo;
    olvidar();
}

void PerillaCapas::setCentro(double centro)
{
    if (centro == m_centro)
        return;
    m_centro = centro;
    olvidar();
}

void PerillaCapas::setDefecto(std::optional<double> defecto)
{
    if (defecto == m_defecto)
        return;
    m_defecto = defecto;
    refrescar();
}

void PerillaCapas::setActiva(bool activa)
{
    if (activa == m_activa)
        return;
    m_activa = activa;
    update();
}

void PerillaCapas::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void PerillaCapas::colocar()
{
    m_visto = -1;
}

void PerillaCapas::actualizar()
{
    // Falls back from the live value to m_defecto and then to m_centro; the clamp keeps the result
    // on the track and clear of the −1 marker.
    const double v = std::clamp(vivo().mixer(m_deck, m_campo).value_or(m_defecto.value_or(m_centro)), 0.0, 1.0);
    const bool local = vivo().esLocal(VivoVDJ::clave(m_deck, m_campo));
    const double s = seguirControl(m_visto, v, local, vivo().intervalo(), dt());
    setAnimando(s != v);
    if (s == m_visto)
        return;
    m_visto = s;
    // With a centre of 0.5, a value of 0.3 gives an arc from 0.3 to 0.5, and 0.75 gives one from
    // 0.5 to 0.75.
    const double a = m_centro > 0 ? std::min(m_centro, s) : 0;
    const double b = m_centro > 0 ? std::max(m_centro, s) : s;
    m_arcoDesde = a;
    // A value at the centre still shows a tiny mark.
    m_arcoHasta = std::max(b, a + 0.003);
    update();
}

void PerillaCapas::pintar(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    // Half the pen's width comes off the radius so the stroke stays inside the widget: a side of
    // 36 gives 16.5.
    const double radio = std::min(r.width(), r.height()) * 0.5 - 1.5;
    if (radio <= 0)
        return;
    const QPointF c = r.center();
    const QRectF caja(c.x() - radio, c.y() - radio, 2 * radio, 2 * radio);
    QPen lapiz(QColor::fromRgbF(1, 1, 1, 0.1f), kAnchoCapas);
    lapiz.setCapStyle(Qt::RoundCap);
    p.strokePath(pista(caja, 0, 1), lapiz);

    if (m_visto >= 0) {
        const QPainterPath arco = pista(caja, m_arcoDesde, m_arcoHasta);
        if (m_activa)
            pintarSombraTrazo(p, arco, kAnchoCapas, m_color, 3, 0.6);
        QColor tinta = m_color;
        tinta.setAlphaF(m_activa ? 1.0f : 0.25f);
        lapiz.setColor(tinta);
        p.strokePath(arco, lapiz);

        // The pointer, from 13 to 5 points above the centre, turned with the value.
        p.save();
        p.translate(c);
        p.rotate(giro());
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(-1, -13, 2, 8), 1, 1);
        p.restore();
    }
}
