/*
 * Fits a figure to the width its card gets and draws the card around it. ValorAdm keeps no layout:
 * each paint asks disposicion for the scale and lines at the current width, so a new text or size
 * needs nothing reset. TarjetaAdm stacks title, figure and remark, paints its own background and
 * border, and runs its action from the button's click.
 */
#include "admin/vistas/tarjetaadm.h"

#include "admin/vistas/cajaadm.h"

#include "ui/letras.h"
#include "ui/textoplano.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

ValorAdm::ValorAdm(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("valorAdm"));
    textoPlano::etiqueta(this);
    setFont(fuente(1));
    // The layout alone decides the width, so a long figure shrinks instead of widening its card.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

// The pixel size is set anew on each call, so scales do not build up although the constructor puts
// this same font on the widget. It is rounded down, never below 1: a full size of 29 at 0.6 gives
// 17.4, hence 17.
QFont ValorAdm::fuente(qreal escala) const
{
    QFont f = letras::conPuntos(QWidget::font(), kPuntos, QFont::ExtraBold);
    f.setPixelSize(std::max(1, static_cast<int>(std::floor(letras::tamano(kPuntos) * escala))));
    return f;
}

int ValorAdm::alto() const
{
    // Room for one line at full size or two at the smallest, whichever is taller, so every card of a
    // grid is as tall as the others.
    const QFontMetrics grande(fuente(1));
    const QFontMetrics menor(fuente(kMenor));
    return std::max(grande.height(), 2 * menor.lineSpacing());
}

QSize ValorAdm::sizeHint() const
{
    return {QFontMetrics(fuente(1)).horizontalAdvance(text()), alto()};
}

QSize ValorAdm::minimumSizeHint() const
{
    return {0, alto()};
}

// Tries full size, then one smaller line, then the smallest size broken into lines. With 100
// pixels for a text 125 wide the scale is 0.8 and one line may do; for one 200 wide it would be
// 0.5, under kMenor, so the text is broken at 0.6. No width or no text leaves the defaults.
ValorAdm::Disposicion ValorAdm::disposicion(int ancho) const
{
    Disposicion d;
    if (ancho <= 0 || text().isEmpty())
        return d;
    const qreal entero = QFontMetricsF(fuente(1)).horizontalAdvance(text());
    if (entero <= ancho)
        return d;
    const qreal escala = ancho / entero;
    // Pixel sizes are whole: the size chosen must still fit.
    if (escala >= kMenor && QFontMetricsF(fuente(escala)).horizontalAdvance(text()) <= ancho) {
        d.escala = escala;
        return d;
    }
    d.escala = kMenor;
    QTextLayout capa(text(), fuente(kMenor));
    const int lineas = partirLineasAdm(capa, ancho);
    d.lineas = std::min(lineas, 2);
    d.cortado = lineas > 2;
    return d;
}

void ValorAdm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const Disposicion d = disposicion(width());
    const QFont f = fuente(d.escala);
    p.setFont(f);
    // Measured again here, as a single line at the smallest size was counted by breaking the text,
    // not by its width.
    if (d.lineas == 1 && !d.cortado && d.escala > kMenor - 1e-9 && QFontMetricsF(f).horizontalAdvance(text()) <= width()) {
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
        return;
    }
    QTextLayout capa(text(), f);
    QTextOption opcion;
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    capa.setTextOption(opcion);
    capa.beginLayout();
    const QFontMetricsF m(f);
    // Two lines are centred as one block: a height of 40 and lines of 18 put the first at 2.
    qreal y = (height() - 2 * m.lineSpacing()) / 2;
    QTextLine primera = capa.createLine();
    if (!primera.isValid()) {
        capa.endLayout();
        return;
    }
    // Set before the next line is made, as the width settles where this one breaks and so where
    // the second starts.
    primera.setLineWidth(width());
    primera.setPosition(QPointF(0, y));
    QTextLine segunda = capa.createLine();
    if (segunda.isValid())
        segunda.setLineWidth(width());
    capa.endLayout();
    primera.draw(&p, QPointF());
    if (!segunda.isValid())
        return;
    // The second line takes the rest, cut at the card's edge.
    const QString resto = text().mid(segunda.textStart());
    p.drawText(QRectF(0, y + m.lineSpacing(), width(), m.lineSpacing()), Qt::AlignLeft | Qt::TextSingleLine,
               m.elidedText(resto, Qt::ElideRight, width()));
}

TarjetaAdm::TarjetaAdm(const QString& titulo, const QString& valor, const QString& sub, std::function<void()> accion,
                       QWidget* parent)
    : QAbstractButton(parent), m_accion(std::move(accion))
{
    setObjectName(QStringLiteral("tarjetaAdm"));
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(12, 12, 12, 12);
    columna->setSpacing(3);
    m_titulo = new QLabel(titulo, this);
    m_titulo->setObjectName(QStringLiteral("tituloTarjeta"));
    m_titulo->setFont(letras::conPuntos(font(), 10));
    m_titulo->setForegroundRole(QPalette::PlaceholderText);
    m_valor = new ValorAdm(this);
    m_valor->setText(valor);
    m_sub = new QLabel(sub, this);
    m_sub->setObjectName(QStringLiteral("subTarjeta"));
    // Set before the fixed height below, which is taken from this font.
    m_sub->setFont(letras::conPuntos(font(), 10));
    m_sub->setForegroundRole(QPalette::PlaceholderText);
    // One line even when empty: cards of a row keep one height.
    m_sub->setFixedHeight(m_sub->fontMetrics().height());
    for (QLabel* l : {m_titulo, m_sub}) {
        textoPlano::etiqueta(l);
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{m_titulo, m_valor, m_sub}) {
        // The card takes the click.
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        columna->addWidget(w);
    }
    columna->addStretch(1);
    setMinimumHeight(kAltoMinimo);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (m_accion) {
        setCursor(Qt::PointingHandCursor);
        // Connected only when there is an action, since calling an empty std::function throws.
        connect(this, &QAbstractButton::clicked, this, [this] { m_accion(); });
    } else {
        setFocusPolicy(Qt::NoFocus);
    }
}

QString TarjetaAdm::titulo() const
{
    return m_titulo->text();
}

QString TarjetaAdm::valor() const
{
    return m_valor->text();
}

QString TarjetaAdm::sub() const
{
    return m_sub->text();
}

// The card keeps its height: the figure's does not depend on its text and the remark's is fixed.
void TarjetaAdm::poner(const QString& valor, const QString& sub)
{
    m_valor->setText(valor);
    m_sub->setText(sub);
}

void TarjetaAdm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    // Half a pixel in, so the one pixel border covers whole pixels and is not cut at the widget's
    // edge.
    forma.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    QColor tinta = palette().color(QPalette::WindowText);
    tinta.setAlphaF(m_accion && (isDown() || underMouse()) ? 0.10f : 0.06f);
    p.fillPath(forma, tinta);
    tinta.setAlphaF(0.10f);
    p.setPen(QPen(tinta, 1));
    p.drawPath(forma);
    if (hasFocus() && m_accion) {
        QColor foco = palette().color(QPalette::Highlight);
        p.setPen(QPen(foco, 1.5));
        p.drawPath(forma);
    }
}
