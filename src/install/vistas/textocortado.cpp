/*
 * Draws a text within a limited number of lines, cutting the last with an ellipsis. lineasPara()
 * does the layout for a given width, and both heightForWidth() and paintEvent() rely on it, so the
 * height asked for matches the lines painted at that width. Nothing is cached: each call lays the
 * text out again.
 */
#include "install/vistas/textocortado.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>

TextoCortado::TextoCortado(int lineas, QWidget* parent) : QWidget(parent), m_lineas(lineas)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void TextoCortado::setTexto(const QString& texto)
{
    if (m_texto == texto)
        return;
    m_texto = texto;
    updateGeometry();
    update();
}

void TextoCortado::setColor(const QColor& color)
{
    m_color = color;
    update();
}

QStringList TextoCortado::lineasPara(int ancho) const
{
    QStringList lineas;
    if (m_texto.isEmpty() || ancho <= 0)
        return lineas;
    QString texto = m_texto;
    // One character replaces another, so a line break counts as a space and the layout's positions
    // still fit `texto`.
    texto.replace(u'\n', u' ');
    QTextLayout disposicion(texto, font());
    disposicion.beginLayout();
    for (int i = 0; i < m_lineas; ++i) {
        QTextLine linea = disposicion.createLine();
        if (!linea.isValid())
            break;
        linea.setLineWidth(ancho);
        // The last allowed line is cut only if text remains after it. elidedText() then gets
        // everything from that line's start: the line alone would fit and show no ellipsis.
        const bool corta = i == m_lineas - 1 && linea.textStart() + linea.textLength() < texto.size();
        lineas << (corta ? fontMetrics().elidedText(texto.mid(linea.textStart()), Qt::ElideRight, ancho)
                         : texto.mid(linea.textStart(), linea.textLength()).trimmed());
    }
    disposicion.endLayout();
    return lineas;
}

QSize TextoCortado::sizeHint() const
{
    // A text 200 pixels wide asks for 201, a spare pixel against rounding; one of 900 asks for 360
    // and wraps.
    const int ancho = std::min(fontMetrics().horizontalAdvance(m_texto) + 1, 360);
    return {ancho, heightForWidth(ancho)};
}

QSize TextoCortado::minimumSizeHint() const
{
    return {40, fontMetrics().lineSpacing()};
}

int TextoCortado::heightForWidth(int ancho) const
{
    // An empty text still counts as one line, so the row does not collapse.
    return static_cast<int>(std::max<qsizetype>(1, lineasPara(ancho).size())) * fontMetrics().lineSpacing();
}

void TextoCortado::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(m_color.isValid() ? m_color : palette().color(QPalette::WindowText));
    const int alto = fontMetrics().lineSpacing();
    const QStringList lineas = lineasPara(width());
    // Centred in a row taller than its lines.
    const int arriba = std::max(0, (height() - static_cast<int>(lineas.size()) * alto) / 2);
    for (int i = 0; i < lineas.size(); ++i)
        p.drawText(QRect(0, arriba + i * alto, width(), alto), Qt::AlignLeft | Qt::AlignVCenter, lineas.at(i));
}
