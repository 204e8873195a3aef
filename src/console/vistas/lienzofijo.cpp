/*
 * Keeps a drawing function and calls it at each repaint with a painter and the full bounds;
 * without one it draws nothing.
 */
#include "console/vistas/lienzofijo.h"

#include <QPainter>

LienzoFijo::LienzoFijo(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LienzoFijo::setPintar(Pintar pintar)
{
    m_pintar = std::move(pintar);
    update();
}

void LienzoFijo::paintEvent(QPaintEvent*)
{
    if (!m_pintar)
        return;
    QPainter p(this);
    m_pintar(p, QRectF(rect()));
}
