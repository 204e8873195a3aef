/*
 * Paints one line of text, cut with "…" at the width the layout gives it. The setters ignore an
 * unchanged value; otherwise they ask for a repaint.
 */
#include "lineatexto.h"
#include "ui/letras.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

LineaTexto::LineaTexto(qreal puntos, QFont::Weight peso, QWidget* padre) : QWidget(padre)
{
    QFont f = font();
    f.setPixelSize(letras::tamano(puntos));
    f.setWeight(peso);
    setFont(f);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void LineaTexto::setTexto(const QString& t)
{
    if (t == m_texto)
        return;
    m_texto = t;
    // The size hints are measured from the text, so the layout has to ask for them again.
    updateGeometry();
    update();
}

void LineaTexto::setColor(const QColor& c)
{
    if (c == m_color)
        return;
    m_color = c;
    update();
}

QSize LineaTexto::sizeHint() const
{
    const QFontMetrics m(font());
    return {m.horizontalAdvance(m_texto) + 1, m.height()};
}

QSize LineaTexto::minimumSizeHint() const
{
    const QFontMetrics m(font());
    // A text shorter than "Mmmm…" needs only its own width; a longer one can shrink to that
    // sample's width.
    return {std::min(sizeHint().width(), m.horizontalAdvance(QStringLiteral("Mmmm…"))), m.height()};
}

void LineaTexto::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(m_color.isValid() ? m_color : palette().color(QPalette::WindowText));
    const QString t = fontMetrics().elidedText(m_texto, Qt::ElideRight, width());
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, t);
}
