/*
 * Turns the deck's raw level into a moving meter and paints it. On each run actualizar() takes the
 * newest sample, glides toward it, moves the peak marker and stores segment opacities and the
 * marker's frame. It asks for a repaint only if one of those changed enough to see. pintar() then
 * draws the stored values, working out just the segment rectangles and colours afresh. Time moves
 * the meter only inside a tick, where dt() is above 0.
 */
#include "console/vistas/vucapas.h"

#include "console/acercar.h"
#include "console/estilovdj.h"
#include "console/vistas/sombra.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

QColor ambar()
{
    return QColor::fromRgbF(1, 0.8f, 0.2f);
}

// Opaque `c` blended half and half with white.
QColor conBlanco(const QColor& c)
{
    const QColor rgb = c.toRgb();
    return QColor::fromRgbF((rgb.redF() + 1) * 0.5f, (rgb.greenF() + 1) * 0.5f, (rgb.blueF() + 1) * 0.5f);
}

} // namespace

void VuCapas::setDeck(int deck)
{
    if (deck == m_deck)
        return;
    // No reset: the meter glides or falls to the new deck's level.
    m_deck = deck;
    refrescar();
}

void VuCapas::setHorizontal(bool horizontal)
{
    if (horizontal == m_horizontal)
        return;
    m_horizontal = horizontal;
    colocar();
    refrescar();
    update();
}

// Dividing by 23 puts the last segment at exactly 1. Segments 0 to 14 come out green, 15 (0.652)
// to 19 (0.826) amber, and 20 (0.870) to 23 red.
QColor VuCapas::colorSegmento(int i)
{
    const double f = i / 23.0;
    if (f > 0.85)
        return EstiloVDJ::rojo();
    if (f > 0.65)
        return ambar();
    return EstiloVDJ::verde();
}

qreal VuCapas::esquinas() const
{
    return m_horizontal ? std::min<qreal>(height() * 0.5, 3) : 3;
}

// The segments share what the margins and the 23 gaps leave. A vertical meter 98 high has 98 − 4 −
// 46 = 48, so 2 each: segment 0 starts at y = 94 and segment 23 at y = 2, because y grows
// downward.
QRectF VuCapas::segmento(int i) const
{
    const double hueco = m_horizontal ? 1.5 : 2;
    const double margen = m_horizontal ? 1 : 2;
    const double largo = m_horizontal ? width() : height();
    const double s = (largo - 2 * margen - (segmentos - 1) * hueco) / segmentos;
    if (m_horizontal)
        return QRectF(margen + i * (s + hueco), margen, s, height() - 2 * margen);
    return QRectF(margen, height() - margen - (i + 1) * s - i * hueco, width() - 2 * margen, s);
}

void VuCapas::colocar()
{
    // No peak level is negative, so −1 makes the next actualizar() work out the marker's frame for
    // the new size even if the peak has not moved.
    m_picoPuesto = -1;
}

double VuCapas::interpolado(double ahora, double intervalo) const
{
    // Samples less than 45 ms apart are close enough to follow directly. Otherwise the value moves
    // in a straight line over one interval: from 0.2 to 0.8 with samples 0.5 s apart, it is 0.5
    // after 0.25 s.
    if (intervalo < 0.045)
        return m_hasta;
    return m_desde + (m_hasta - m_desde) * std::clamp((ahora - m_tMuestra) / intervalo, 0.0, 1.0);
}

void VuCapas::actualizar()
{
    const double ahora = vivo().ahoraMedia();
    const double intervalo = std::clamp(vivo().intervaloNivel(), 1.0 / 60, 1.2);
    const double crudo = std::clamp(vivo().nivel(m_deck), 0.0, 1.0);
    // A new sample: glide from where the meter stands now. An unchanged value starts nothing.
    if (crudo != m_crudo) {
        // Read before the lines below overwrite the old glide's end and start time. The very first
        // sample has nothing to glide from and starts at its own value.
        m_desde = m_crudo < 0 ? crudo : interpolado(ahora, intervalo);
        m_hasta = crudo;
        m_crudo = crudo;
        m_tMuestra = ahora;
    }
    const double meta = interpolado(ahora, intervalo);
    const double paso = dt();
    if (paso > 0) {
        // Fast attack, slower release (longer when samples are far apart).
        const double tau = meta > m_nivel ? 0.003 : intervalo < 0.045 ? 0.035 : std::max(0.45 * intervalo, 0.035);
        m_nivel = acercar(m_nivel, meta, tau, paso);
        if (m_nivel >= m_picoNivel) {
            m_picoNivel = m_nivel;
            m_picoEn = ahora;
            m_picoCae = 0;
        } else if (ahora - m_picoEn > 0.8) {
            // The falling speed grows by 4 per second up to 2.5 full scales per second, reached
            // after about 0.6 s. The marker stops at the level itself, and meeting it resets the
            // speed and the hold.
            m_picoCae = std::min(m_picoCae + 4 * paso, 2.5);
            m_picoNivel = std::max(m_picoNivel - m_picoCae * paso, m_nivel);
        }
    } else if (m_crudo >= 0 && m_nivel == 0 && m_picoNivel == 0) {
        // Laid out while sound plays: show the level at once.
        m_nivel = meta;
    }

    bool cambio = false;
    const double p = m_nivel * segmentos;
    for (int i = 0; i < segmentos; ++i) {
        // A level of 0.52 gives p = 12.48: segments 0 to 11 are full, segment 12 is at 0.48 and
        // the rest are dark.
        const float o = static_cast<float>(std::clamp(p - i, 0.0, 1.0));
        const float antes = m_brillo[i];
        // Small changes are not worth a repaint; full on and full off always are.
        if (std::abs(o - antes) > 0.02f || ((o == 0) != (antes == 0)) || ((o == 1) != (antes == 1))) {
            m_brillo[i] = o;
            cambio = true;
        }
    }
    if (std::abs(m_picoNivel - m_picoPuesto) > 0.001) {
        m_picoPuesto = m_picoNivel;
        m_opacidadPico = m_picoNivel > 0.02 ? 0.9 : 0;
        const double m = m_horizontal ? 1 : 2;
        const double w = width();
        const double h = height();
        // The marker is 2 pixels thick and is kept inside the margin at the low end, where a small
        // level would push it out.
        m_marcoPico = m_horizontal
                          ? QRectF(std::max((w - 2 * m) * m_picoNivel + m - 1, m), m, 2, h - 2 * m)
                          : QRectF(m, std::min(h - m - (h - 2 * m) * m_picoNivel, h - m - 2), w - 2 * m, 2);
        const QColor base = m_picoNivel > 0.85 ? EstiloVDJ::rojo() : m_picoNivel > 0.65 ? ambar() : EstiloVDJ::verde();
        m_colorPico = conBlanco(base);
        cambio = true;
    }
    setAnimando(m_nivel > 0.0005 || m_picoNivel > 0.0005 || meta > 0.0005);
    if (cambio)
        update();
}

void VuCapas::pintar(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    const qreal radio = esquinas();
    QPainterPath fondo;
    fondo.addRoundedRect(QRectF(rect()), radio, radio);
    p.fillPath(fondo, QColor::fromRgbF(0, 0, 0, 0.7f));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < segmentos; ++i) {
        const QRectF r = segmento(i);
        QColor c = colorSegmento(i);
        c.setAlphaF(0.1f);
        p.setBrush(c);
        p.drawRoundedRect(r, 1, 1);
        const float o = m_brillo[i];
        if (o > 0) {
            c.setAlphaF(o);
            p.setBrush(c);
            p.drawRoundedRect(r, 1, 1);
        }
    }
    if (m_opacidadPico > 0) {
        p.setOpacity(m_opacidadPico);
        pintarSombra(p, m_marcoPico, m_colorPico, 2, 0.8);
        p.fillRect(m_marcoPico, m_colorPico);
    }
}
