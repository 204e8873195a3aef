/*
 * Measures and paints the badge of one verdict, taking colour, text and tooltip from the stored
 * m_j. setJuicio() replaces it and renews tooltip, size and picture together. sizeHint() and
 * paintEvent() add up the same constants with the same font, so a change to the layout has to be
 * made in both or the text no longer fits.
 */
#include "sets/vistas/avisomezcla.h"

#include "ui/colores.h"
#include "ui/letras.h"

#include <QPainter>

namespace {
constexpr qreal kPunto = 7;
constexpr qreal kHueco = 5;
constexpr qreal kLados = 8;
constexpr qreal kArribaAbajo = 3;
} // namespace

AvisoMezcla::AvisoMezcla(const Mezcla::Juicio& j, QWidget* parent) : QWidget(parent), m_j(j)
{
    setObjectName(QStringLiteral("avisoMezcla"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(m_j.ayuda());
}

void AvisoMezcla::setJuicio(const Mezcla::Juicio& j)
{
    if (j == m_j)
        return;
    m_j = j;
    setToolTip(m_j.ayuda());
    // The new text may have another width, and under the fixed size policy sizeHint() is the exact
    // size, so the layout has to ask again.
    updateGeometry();
    update();
}

QColor AvisoMezcla::color() const
{
    return Sigmix::semaforo(m_j.nivel);
}

QColor AvisoMezcla::marco() const
{
    QColor c = color();
    c.setAlphaF(0.35f);
    return c;
}

QFont AvisoMezcla::letra() const
{
    return letras::conPuntos(font(), 11.5, QFont::Medium);
}

QSize AvisoMezcla::sizeHint() const
{
    const QFontMetrics fm(letra());
    const qreal ancho = kLados + kPunto + kHueco + fm.horizontalAdvance(m_j.texto()) + kLados;
    const qreal alto = kArribaAbajo + std::max<qreal>(kPunto, fm.height()) + kArribaAbajo;
    return {qCeil(ancho), qCeil(alto)};
}

void AvisoMezcla::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards puts the centre of the 1-pixel pen on the middle of the edge pixels, so
    // the frame is neither clipped nor blurred.
    const QRectF caja = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(marco(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(caja, 6, 6);
    const qreal medio = height() / 2.0;
    p.setPen(Qt::NoPen);
    p.setBrush(color());
    p.drawEllipse(QRectF(kLados, medio - kPunto / 2, kPunto, kPunto));
    p.setPen(color());
    p.setFont(letra());
    const QRectF texto(kLados + kPunto + kHueco, 0, width() - kLados * 2 - kPunto - kHueco, height());
    p.drawText(texto, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_j.texto());
}
