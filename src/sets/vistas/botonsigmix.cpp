/*
 * Paints a push button by hand, without the platform style. sizeHint() adds up padding, icon, gap
 * and text, and paintEvent() lays out the same pieces from the left with the same constants and
 * font, so a change to one needs the other.
 */
#include "sets/vistas/botonsigmix.h"

#include "ui/colores.h"
#include "ui/letras.h"

#include <QPainter>

namespace {
constexpr int kLadosBoton = 14;
constexpr int kArribaAbajoBoton = 8;
constexpr int kIcono = 6;
} // namespace

BotonSigmix::BotonSigmix(const QString& texto, bool principal, QWidget* parent)
    : QPushButton(texto, parent), m_principal(principal)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

qreal BotonSigmix::opacidad() const
{
    if (isDown())
        return 0.75;
    // Disabling is the button's own; it shows faded so the DJ sees it cannot be used.
    return isEnabled() ? 1.0 : 0.4;
}

QFont BotonSigmix::letra() const
{
    return letras::conPuntos(font(), 13, QFont::Bold);
}

QSize BotonSigmix::sizeHint() const
{
    const QFontMetrics fm(letra());
    int ancho = kLadosBoton * 2 + fm.horizontalAdvance(text());
    if (!icon().isNull())
        ancho += iconSize().width() + kIcono;
    return {ancho, kArribaAbajoBoton * 2 + std::max(fm.height(), icon().isNull() ? 0 : iconSize().height())};
}

void BotonSigmix::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so background, icon and text fade together. It multiplies with
    // the quiet background's own alpha: 0.08 × 0.75 gives 0.06 while pressed.
    p.setOpacity(opacidad());
    QColor fondo = m_principal ? Sigmix::verde() : QColor(255, 255, 255);
    if (!m_principal)
        fondo.setAlphaF(0.08f);
    p.setPen(Qt::NoPen);
    p.setBrush(fondo);
    p.drawRoundedRect(QRectF(rect()), 9, 9);
    const QColor tinta = m_principal ? Sigmix::tinta() : palette().color(QPalette::ButtonText);
    QRect zona = rect().adjusted(kLadosBoton, 0, -kLadosBoton, 0);
    if (!icon().isNull()) {
        const QSize lado = iconSize();
        // The pixmap is asked for at the screen's pixel ratio to stay sharp, while `lado` stays in
        // logical pixels, so the text starts at the same place on every screen.
        const QPixmap px = icon().pixmap(lado, devicePixelRatioF());
        p.drawPixmap(QPoint(zona.left(), (height() - lado.height()) / 2), px);
        zona.setLeft(zona.left() + lado.width() + kIcono);
    }
    p.setPen(tinta);
    p.setFont(letra());
    p.drawText(zona, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}
