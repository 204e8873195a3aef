/*
 * Moves the fader's cap and bar toward the value m_leer gives and repaints just the area they
 * leave and enter. actualizar reads the value, advances m_visto and lays out m_tapa and m_barra;
 * pintar then draws those stored rectangles. A m_visto of -1 lies outside the 0 to 1 range and
 * means that the layout has to be worked out again.
 */
#include "console/vistas/fadercapas.h"

#include "console/acercar.h"
#include "console/vistas/sombra.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// The system grey of a disabled cap.
QColor gris(float alfa)
{
    return QColor::fromRgbF(0.557f, 0.557f, 0.576f, alfa);
}

} // namespace

void FaderCapas::olvidar()
{
    // The value may be the same while its place has changed; the old m_visto would let actualizar
    // return early and leave the cap where it was.
    m_visto = -1;
    refrescar();
}

void FaderCapas::setVertical(bool vertical)
{
    if (vertical == m_vertical)
        return;
    m_vertical = vertical;
    olvidar();
    update();
}

void FaderCapas::setInvertido(bool invertido)
{
    if (invertido == m_invertido)
        return;
    m_invertido = invertido;
    olvidar();
}

void FaderCapas::setDesdeCentro(bool desdeCentro)
{
    if (desdeCentro == m_desdeCentro)
        return;
    m_desdeCentro = desdeCentro;
    olvidar();
}

void FaderCapas::setLeer(Leer leer)
{
    m_leer = std::move(leer);
    refrescar();
}

void FaderCapas::setClave(const QString& clave)
{
    m_clave = clave;
}

void FaderCapas::setActiva(bool activa)
{
    if (activa == m_activa)
        return;
    m_activa = activa;
    update();
}

void FaderCapas::setEncima(bool encima)
{
    if (encima == m_encima)
        return;
    m_encima = encima;
    // Only the cap changes its look here. The margins cover its shadow, with one more below
    // because the shadow is drawn 1 lower.
    update(m_tapa.adjusted(-3, -3, 3, 4).toAlignedRect());
}

void FaderCapas::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

QRectF FaderCapas::barra() const
{
    // m_barra is still kept up to date while the fader is inactive, so the bar is in place when it
    // becomes active again.
    return m_vertical && m_activa ? m_barra : QRectF();
}

std::pair<QColor, QColor> FaderCapas::degradado() const
{
    if (!m_activa)
        return {gris(0.3f), gris(0.2f)};
    const float arriba = m_encima ? 0.92f : 0.82f;
    return {QColor::fromRgbF(arriba, arriba, arriba), QColor::fromRgbF(0.55f, 0.55f, 0.55f)};
}

void FaderCapas::colocar()
{
    m_visto = -1;
}

void FaderCapas::actualizar()
{
    const std::optional<double> leido = m_leer ? m_leer() : std::nullopt;
    const double v = std::clamp(leido.value_or(0.5), 0.0, 1.0);
    const bool local = !m_clave.isEmpty() && vivo().esLocal(m_clave);
    const double s = seguirControl(m_visto, v, local, vivo().intervalo(), dt());
    // Comes before the early return, so that a frame which no longer moves can still switch the
    // animation off.
    setAnimando(s != v);
    if (s == m_visto)
        return;
    m_visto = s;
    const double w = width();
    const double h = height();
    QRectF tapa;
    QRectF barra;
    if (m_vertical) {
        // Height 120 and value 0.75 give t = 0.25: the cap's top is at 0.25 * 104 = 26 and its
        // centre at 34. A bar from the middle then runs from 34 to 60.
        const double t = m_invertido ? s : 1 - s;
        tapa = QRectF(0.5 * (w - 30), t * (h - 16), 30, 16);
        if (m_desdeCentro) {
            const double y = t * (h - 16) + 8;
            barra = QRectF(w * 0.5 - 1.5, std::min(h * 0.5, y), 3, std::abs(y - h * 0.5));
        } else {
            // The bar grows from the end where the value is 0, so it always meets the cap: from
            // the bottom, or from the top of an inverted fader.
            const double f = s * (h - 16) + 8;
            barra = QRectF(w * 0.5 - 1.5, m_invertido ? 0 : h - f, 3, f);
        }
    } else {
        tapa = QRectF(s * (w - 16), 0.5 * (h - 30), 16, 30);
    }
    // The old and the new place of the cap (with its shadow) and the bar's whole run.
    const QRectF sucio = m_tapa.united(tapa).adjusted(-3, -3, 3, 4).united(m_barra).united(barra);
    // Replaced only now, since the dirty area above needs the old rectangles; otherwise the cap
    // would leave a trail.
    m_tapa = tapa;
    m_barra = barra;
    update(sucio.toAlignedRect());
}

void FaderCapas::pintar(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF barra = this->barra();
    if (!barra.isEmpty()) {
        QColor c = m_color;
        c.setAlphaF(0.7f);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(barra, 2, 2);
    }
    if (m_tapa.isEmpty())
        return;
    QPainterPath forma;
    forma.addRoundedRect(m_tapa, 4, 4);
    pintarSombra(p, forma, Qt::black, 2, 0.6, QPointF(0, 1));
    // The colours are fetched before the local gradient takes the name degradado and hides the
    // method.
    const auto [arriba, abajo] = degradado();
    QLinearGradient degradado(m_tapa.topLeft(), m_tapa.bottomLeft());
    degradado.setColorAt(0, arriba);
    degradado.setColorAt(1, abajo);
    p.fillPath(forma, degradado);
    // The centre line across the cap.
    const QRectF raya = m_vertical ? QRectF(3, 7.25, 24, 1.5) : QRectF(7.25, 3, 1.5, 24);
    p.fillRect(raya.translated(m_tapa.topLeft()), QColor::fromRgbF(0, 0, 0, 0.6f));
}
