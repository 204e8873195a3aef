/*
 * Turns a deck's position and length into three rectangles and repaints as little as it can.
 * actualizar compares a text key with the last one, stores the rectangles and marks the changed
 * area; pintar only draws what is stored. colocar clears the key, so the next actualizar computes
 * everything again.
 */
#include "console/vistas/miniagujacapas.h"

#include "console/estilovdj.h"
#include "console/vistas/sombra.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
// The needle's glow reaches this far beyond it.
constexpr double kAlcance = 4;
} // namespace

void MiniAgujaCapas::setDeck(int deck)
{
    if (deck == m_deck)
        return;
    m_deck = deck;
    refrescar();
}

void MiniAgujaCapas::setLargo(double largo)
{
    if (largo == m_largo)
        return;
    m_largo = largo;
    refrescar();
}

void MiniAgujaCapas::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    // Only the glow uses this colour, so the needle's own band is enough.
    update(m_aguja.adjusted(-kAlcance, 0, kAlcance, 0).toAlignedRect());
}

void MiniAgujaCapas::setEsquinas(qreal radio)
{
    if (radio == m_esquinas)
        return;
    m_esquinas = radio;
    update();
}

void MiniAgujaCapas::colocar()
{
    m_ultimo.clear();
}

void MiniAgujaCapas::actualizar()
{
    const double w = width();
    const double h = height();
    QRectF oscuro;
    QRectF fin;
    QRectF aguja;
    QString clave = QStringLiteral("-");
    if (m_largo > 0) {
        const double f = std::min(vivo().posicion(m_deck) / m_largo, 1.0);
        // The fraction is written with six significant digits, so a smaller movement gives the
        // same key and costs no repaint.
        clave = QString::number(f) + u'|' + QString::number(w) + u'|' + QString::number(m_largo);
        if (clave == m_ultimo)
            return;
        // A 240 second track gives 210 / 240 = 0.875, which tints the last eighth; at 30 seconds
        // or less g stays 1 and the tint has no width.
        const double g = m_largo > 30 ? (m_largo - 30) / m_largo : 1.0;
        oscuro = QRectF(0, 0, w * f, h);
        fin = QRectF(w * g, 0, (1 - g) * w, h);
        aguja = QRectF(f * w - 0.75, 0, 1.5, h);
    } else if (clave == m_ultimo) {
        return;
    }
    m_ultimo = clave;
    // Only the band between the old and the new needle changes while the track plays: the overview
    // under it repaints that band alone.
    QRectF sucio = m_aguja.united(aguja).adjusted(-kAlcance, 0, kAlcance, 0);
    if (fin != m_fin)
        sucio = sucio.united(fin).united(m_fin);
    // The dark part's right edge moves with the needle, inside the band already marked. Its whole
    // area is needed only when it appears, changes height or vanishes, as when the length drops to
    // 0.
    if (oscuro.left() != m_oscuro.left() || oscuro.height() != m_oscuro.height())
        sucio = sucio.united(oscuro).united(m_oscuro);
    m_oscuro = oscuro;
    m_fin = fin;
    m_aguja = aguja;
    update(sucio.toAlignedRect());
}

void MiniAgujaCapas::pintar(QPainter& p)
{
    if (m_largo <= 0)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    if (m_esquinas > 0) {
        QPainterPath borde;
        borde.addRoundedRect(QRectF(rect()), m_esquinas, m_esquinas);
        p.setClipPath(borde, Qt::IntersectClip);
    }
    p.fillRect(m_oscuro, QColor::fromRgbF(0, 0, 0, 0.55f));
    QColor rojo = EstiloVDJ::rojo();
    rojo.setAlphaF(0.2f);
    p.fillRect(m_fin, rojo);
    pintarSombra(p, m_aguja, m_color, 3);
    p.fillRect(m_aguja, Qt::white);
}
