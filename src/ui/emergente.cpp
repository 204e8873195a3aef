/*
 * Places a rounded popup above its anchor button and paints it. Closing by Escape or by a click
 * outside ends in hideEvent, which tells the opener through alCerrar.
 */
#include "ui/emergente.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <algorithm>

Emergente::Emergente(QWidget* padre, QWidget* ancla, const QColor& fondo)
    : QWidget(padre, Qt::Popup | Qt::FramelessWindowHint), m_ancla(ancla), m_fondo(fondo)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void Emergente::mostrarSobreAncla()
{
    adjustSize();
    const QSize tam = sizeHint();
    // Centred, with a gap of 6: a 200 × 100 popup over a button 40 wide starts at (-80, -106) from
    // the button's corner.
    QPoint arriba = m_ancla->mapToGlobal(QPoint((m_ancla->width() - tam.width()) / 2, -tam.height() - 6));
    if (const QScreen* pantalla = m_ancla->screen()) {
        const QRect zona = pantalla->availableGeometry();
        // std::clamp needs its low bound no higher than its high one, hence the max for a popup
        // wider than the screen.
        arriba.setX(std::clamp(arriba.x(), zona.left(), std::max(zona.left(), zona.right() - tam.width())));
        arriba.setY(std::max(arriba.y(), zona.top()));
    }
    move(arriba);
    show();
}

void Emergente::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    // Half a pixel inwards, so the one-pixel outline falls whole inside the widget.
    forma.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    p.fillPath(forma, m_fondo);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.drawPath(forma);
}

void Emergente::mousePressEvent(QMouseEvent* e)
{
    // A click on the opening button while open only closes: replayed to the button, it would open
    // the popup again. A click anywhere else still reaches what is under it.
    const bool enAncla = !rect().contains(e->position().toPoint()) && m_ancla
        && QRect(m_ancla->mapToGlobal(QPoint(0, 0)), m_ancla->size()).contains(e->globalPosition().toPoint());
    // Set at each press, so the answer for one click does not linger for the next.
    setAttribute(Qt::WA_NoMouseReplay, enAncla);
    QWidget::mousePressEvent(e);
}

void Emergente::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Cancel)) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void Emergente::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    if (alCerrar)
        alCerrar();
}
