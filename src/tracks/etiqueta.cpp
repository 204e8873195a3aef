/*
 * Measures and paints a small upper-case tag, either straight into a row through the static
 * methods or as a widget for layouts. letra() derives the font, tamano() measures with it and
 * pintar() draws into the box so measured. The widget's size hint and painting go through the same
 * methods, so both uses look alike.
 */
#include "etiqueta.h"
#include "ui/letras.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
constexpr qreal kMargenH = 5;
constexpr qreal kMargenV = 2;
constexpr qreal kRadioEtiqueta = 4;
} // namespace

Etiqueta::Etiqueta(const QString& texto, const QColor& color, bool relleno, QWidget* parent)
    : QWidget(parent), m_texto(texto), m_color(color), m_relleno(relleno)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
}

void Etiqueta::setTexto(const QString& texto)
{
    if (m_texto == texto)
        return;
    m_texto = texto;
    // The width depends on the text, so the layout has to ask for the size again.
    updateGeometry();
    update();
}

QFont Etiqueta::letra(const QFont& base)
{
    QFont f = base;
    f.setPixelSize(letras::tamano(9.5));
    f.setBold(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    return f;
}

// Measures the upper-case text, as pintar() draws it. Letters 30 wide and 12 high give a tag of 40
// by 16.
QSizeF Etiqueta::tamano(const QString& texto, const QFont& base)
{
    const QFontMetricsF m(letra(base));
    return {m.horizontalAdvance(texto.toUpper()) + 2 * kMargenH, m.height() + 2 * kMargenV};
}

QSizeF Etiqueta::pintar(QPainter& p, const QPointF& origen, const QString& texto, const QColor& color, bool relleno,
                        const QColor& secundario, const QFont& base)
{
    const QSizeF tam = tamano(texto, base);
    const QRectF caja(origen, tam);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    if (relleno) {
        forma.addRoundedRect(caja, kRadioEtiqueta, kRadioEtiqueta);
        p.fillPath(forma, color);
        QColor tinta(Qt::black);
        tinta.setAlphaF(0.8f);
        p.setPen(tinta);
    } else {
        // The stroke sits inside the tag's box.
        forma.addRoundedRect(caja.adjusted(0.5, 0.5, -0.5, -0.5), kRadioEtiqueta, kRadioEtiqueta);
        QColor trazo = secundario;
        trazo.setAlphaF(trazo.alphaF() * 0.4f);
        p.strokePath(forma, QPen(trazo, 1));
        p.setPen(secundario);
    }
    p.setFont(letra(base));
    p.drawText(caja, Qt::AlignCenter, texto.toUpper());
    p.restore();
    return tam;
}

QSize Etiqueta::sizeHint() const
{
    const QSizeF t = tamano(m_texto, font());
    // Rounded up, so that a width of 40.2 gets 41 and the tag is not cut.
    return {static_cast<int>(std::ceil(t.width())), static_cast<int>(std::ceil(t.height()))};
}

void Etiqueta::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    pintar(p, QPointF(0, 0), m_texto, m_color, m_relleno, palette().color(QPalette::PlaceholderText), font());
}

void Etiqueta::changeEvent(QEvent* evento)
{
    // The tag's size is derived from the widget's font, so the layout must measure it again.
    if (evento->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(evento);
}
