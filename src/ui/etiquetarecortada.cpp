/*
 * Keeps the whole text in m_texto and hands QLabel only what fits, cut again whenever the text,
 * the size or the font changes. The size hints measure the whole text, so a shortened label still
 * asks for its full width and can grow back.
 */
#include "ui/etiquetarecortada.h"

#include "ui/textoplano.h"

#include <QEvent>
#include <QFontMetrics>

#include <algorithm>

EtiquetaRecortada::EtiquetaRecortada(QWidget* parent) : QLabel(parent)
{
    textoPlano::etiqueta(this);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void EtiquetaRecortada::setTexto(const QString& texto)
{
    if (texto == m_texto)
        return;
    m_texto = texto;
    updateGeometry();
    recortar();
}

QSize EtiquetaRecortada::sizeHint() const
{
    const QMargins m = contentsMargins();
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(m_texto) + m.left() + m.right() + 2 * margin(),
            fm.height() + m.top() + m.bottom() + 2 * margin()};
}

QSize EtiquetaRecortada::minimumSizeHint() const
{
    const QMargins m = contentsMargins();
    const QFontMetrics fm(font());
    // Room for the ellipsis and a letter or two before it.
    return {std::min(sizeHint().width(), fm.horizontalAdvance(QStringLiteral("M…")) + m.left() + m.right() + 2 * margin()),
            sizeHint().height()};
}

void EtiquetaRecortada::resizeEvent(QResizeEvent* evento)
{
    QLabel::resizeEvent(evento);
    recortar();
}

void EtiquetaRecortada::changeEvent(QEvent* evento)
{
    QLabel::changeEvent(evento);
    if (evento->type() == QEvent::FontChange) {
        updateGeometry();
        recortar();
    }
}

void EtiquetaRecortada::recortar()
{
    const int ancho = contentsRect().width() - 2 * margin();
    const QString visto = QFontMetrics(font()).elidedText(m_texto, Qt::ElideRight, std::max(0, ancho));
    // QLabel::setText can ask for a new layout, which may resize the label and lead back here;
    // skipping an unchanged text ends that round.
    if (visto != text())
        QLabel::setText(visto);
    // The tooltip is cleared once everything fits.
    setToolTip(visto != m_texto ? textoPlano::ayuda(m_texto) : QString());
}
