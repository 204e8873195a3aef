/*
 * Draws the ring around a deck's platter and decides when it must be redrawn. The setters store
 * deck, length and colour and call refrescar(); actualizar() reads the deck's clock, position and
 * play state and turns them into a Dibujo, the full description of one picture. A result equal to
 * the stored one ends there; a different one is stored and a repaint asked for, and pintar() draws
 * from that Dibujo alone plus the widget's size. Whatever affects the picture over time therefore
 * has to go through Dibujo, or its changes will not reach the screen.
 */
#include "console/vistas/anillocapas.h"

#include "console/acercar.h"
#include "console/estilovdj.h"
#include "console/vistas/sombra.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kAncho = 4;

// The arc from fraction `a` to `b` of a circle, clockwise from the top.
QPainterPath arco(const QRectF& caja, double a, double b)
{
    QPainterPath camino;
    // Qt counts angles anticlockwise from 3 o'clock, so the start is turned by 90 and the sweep is
    // negative. A fraction of 0.25 gives 0 degrees, the right-hand side.
    camino.arcMoveTo(caja, 90 - a * 360);
    camino.arcTo(caja, 90 - a * 360, -(b - a) * 360);
    return camino;
}

} // namespace

void AnilloCapas::setDeck(int deck)
{
    if (deck == m_deck)
        return;
    m_deck = deck;
    // Forgets the last position, so that the early return in actualizar() does not skip the new
    // deck when both stand at the same place.
    m_ultimaPos = -1;
    refrescar();
}

void AnilloCapas::setLargo(double largo)
{
    if (largo == m_largo)
        return;
    m_largo = largo;
    refrescar();
}

void AnilloCapas::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    // A paused deck draws no frames by itself: the new colour shows now.
    m_ultimaPos = -1;
    refrescar();
}

double AnilloCapas::radio() const
{
    // The stroke is centred on the radius: a 100-point square gives 46, and the 4-point line
    // reaches 48, inside the bounds.
    return std::min(width(), height()) * 0.5 - kAncho;
}

void AnilloCapas::actualizar()
{
    const double ahora = vivo().ahoraMedia();
    const double pos = vivo().posicion(m_deck);
    const bool sonando = vivo().deck(m_deck).sonando;
    Dibujo d = m_dibujo;
    d.sombraPunto = m_color;
    if (m_largo <= 0) {
        d.progresoFin = 0;
        d.marcaInicio = 1;
        d.brazoVisible = false;
        // Nothing left to breathe or blend on an empty deck.
        m_respiro = d.respiro = 1;
        m_progreso.fundido.dur = 0;
        setAnimando(false);
    } else {
        d.brazoVisible = true;
        // A paused deck that has not moved and has no blend or breath under way stops here.
        if (pos == m_ultimaPos && !sonando && !animando() && m_largo == m_ultimoLargo && d == m_dibujo)
            return;
        const double falta = std::max(m_largo - pos, 0.0);
        m_ultimaPos = pos;
        m_ultimoLargo = m_largo;
        // For a 300 s track the red arc starts at 270 / 300 = 0.9; up to 30 s the value is 1 and
        // pintar() leaves the arc out.
        d.marcaInicio = m_largo > 30 ? (m_largo - 30) / m_largo : 1.0;
        d.progresoFin = std::min(pos / m_largo, 1.0);
        // The ring warns from 30 s left, playing or not.
        const QColor meta = falta <= 30 ? EstiloVDJ::rojo() : m_color;
        m_progreso.poner(meta, ahora, 0.4);
        d.colorProgreso = m_progreso.en(ahora);
        if (sonando && falta <= 10) {
            // The squared sine repeats every 1.6 s and takes the opacity from 1 down to 0.4 and
            // back.
            const double s = std::sin(std::numbers::pi * ahora / 1.6);
            m_respiro = 0.4 + 0.6 * (1 - s * s);
        } else {
            m_respiro = acercar(m_respiro, 1, 0.12, dt());
        }
        d.respiro = m_respiro;
        // Keeps frames coming until the breath is back near 1 and the colour blend is over, even
        // on a paused deck.
        setAnimando(m_respiro < 0.999 || m_progreso.corre(ahora));
        // At 2.7 s the record has made 1.5 turns; the half left over is pi, the dot at the bottom.
        d.giro = 2 * std::numbers::pi * std::fmod(pos / 1.8, 1.0);
    }
    if (d == m_dibujo)
        return;
    m_dibujo = d;
    update();
}

void AnilloCapas::pintar(QPainter& p)
{
    const double r = radio();
    if (r <= 0)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(rect()).center();
    const QRectF caja(c.x() - r, c.y() - r, 2 * r, 2 * r);

    QPen fondo(QColor::fromRgbF(1, 1, 1, 0.07f), kAncho);
    p.setPen(fondo);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(caja);

    const Dibujo& d = m_dibujo;
    if (d.marcaInicio < 1) {
        QColor rojo = EstiloVDJ::rojo();
        rojo.setAlphaF(0.3f);
        QPen marca(rojo, kAncho);
        marca.setCapStyle(Qt::FlatCap);
        p.strokePath(arco(caja, d.marcaInicio, 1), marca);
    }
    if (d.progresoFin > 0 && d.respiro > 0) {
        const QPainterPath camino = arco(caja, 0, d.progresoFin);
        p.save();
        p.setOpacity(d.respiro);
        pintarSombraTrazo(p, camino, kAncho, d.colorProgreso, 4, 0.9);
        QPen progreso(d.colorProgreso, kAncho);
        progreso.setCapStyle(Qt::RoundCap);
        p.strokePath(camino, progreso);
        p.restore();
    }
    if (d.brazoVisible) {
        p.save();
        p.translate(c);
        p.rotate(qRadiansToDegrees(d.giro));
        QPainterPath punto;
        // Placed at 12 o'clock, 11 points inside the ring's line; the rotation above carries it
        // round.
        punto.addEllipse(QPointF(0, -r + 11), 3.5, 3.5);
        pintarSombra(p, punto, d.sombraPunto, 4);
        p.fillPath(punto, Qt::white);
        p.restore();
    }
}
