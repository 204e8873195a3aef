/*
 * Draws a level as ten bars with a number, in the widget itself or, through pintar(), in a
 * rectangle of another painter. The level is stored as given, without clamping; the bars, the text
 * and the tooltip each read it and take anything below 1 as not measured.
 */
#include "sets/vistas/barrasenergia.h"

#include "app/idioma.h"
#include "ui/colores.h"
#include "ui/letras.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
constexpr qreal kAnchoBarra = 6;
constexpr qreal kHuecoEnergia = 2;
constexpr qreal kCaja = 20;
} // namespace

BarrasEnergia::BarrasEnergia(qint64 e, qreal alto, QWidget* parent) : QWidget(parent), m_e(e), m_alto(alto)
{
    setObjectName(QStringLiteral("barrasEnergia"));
    setToolTip(ayuda());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void BarrasEnergia::setE(qint64 e)
{
    if (e == m_e)
        return;
    m_e = e;
    setToolTip(ayuda());
    // A repaint is enough: the number has a box of fixed width, so sizeHint() does not depend on
    // the level.
    update();
}

int BarrasEnergia::encendidas() const
{
    return static_cast<int>(std::clamp<qint64>(m_e, 0, 10));
}

QString BarrasEnergia::texto() const
{
    return m_e >= 1 ? QString::number(m_e) : QStringLiteral("·");
}

QString BarrasEnergia::ayuda() const
{
    return m_e >= 1 ? L("Energía %lld de 10", static_cast<qlonglong>(m_e)) : L("Todavía sin medir");
}

QFont BarrasEnergia::letra() const
{
    QFont f = letras::conPuntos(font(), 12.5, QFont::Bold);
    f.setStyleHint(QFont::Monospace);
    return f;
}

QSize BarrasEnergia::sizeHint() const
{
    // Ten bars, nine gaps between them, one gap before the number and its box: 60 + 18 + 2 + 20 =
    // 100 pixels.
    const int ancho = qCeil(10 * kAnchoBarra + 9 * kHuecoEnergia + kHuecoEnergia + kCaja);
    const int alto = std::max(qCeil(m_alto), QFontMetrics(letra()).height());
    return {ancho, alto};
}

void BarrasEnergia::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    pintar(p, QRectF(rect()));
}

void BarrasEnergia::pintar(QPainter& p, const QRectF& r) const
{
    // The painter may belong to someone else, so the shifted origin, pen, brush and font are
    // undone at the end.
    p.save();
    p.translate(r.topLeft());
    p.setRenderHint(QPainter::Antialiasing);
    // Centres the bars: 13-pixel bars in a row 20 high start at 3.5.
    const qreal arriba = (r.height() - m_alto) / 2;
    QColor apagada(Qt::white);
    apagada.setAlphaF(0.1f);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 10; ++i) {
        const QRectF barra(i * (kAnchoBarra + kHuecoEnergia), arriba, kAnchoBarra, m_alto);
        // Level 7 lights bars 0 to 6. A level above 10 lights the ten and a negative one none, so
        // no clamp is needed.
        p.setBrush(i < m_e ? Sigmix::verde() : apagada);
        p.drawRoundedRect(barra, 1.5, 1.5);
    }
    const QRectF caja(10 * kAnchoBarra + 10 * kHuecoEnergia, 0, kCaja, r.height());
    p.setFont(letra());
    p.setPen(m_e >= 1 ? palette().color(QPalette::WindowText) : Sigmix::gris());
    p.drawText(caja, Qt::AlignRight | Qt::AlignVCenter, texto());
    p.restore();
}
