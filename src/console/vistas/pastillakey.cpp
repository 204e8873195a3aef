/*
 * Draws a key as a rounded pill, sized to its text. The constructor and both setters end in
 * cambiado(), which renews help text, size and picture together, while the text, fill and font are
 * worked out from m_key and m_grande on each use.
 */
#include "console/vistas/pastillakey.h"

#include "console/estilovdj.h"
#include "ui/colores.h"
#include "ui/letras.h"
#include "ui/textoplano.h"

#include <QFontMetricsF>
#include <QPainter>

PastillaKey::PastillaKey(const QString& key, bool grande, QWidget* parent)
    : QWidget(parent)
    , m_key(key)
    , m_grande(grande)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    cambiado();
}

void PastillaKey::setKey(const QString& key)
{
    if (m_key == key)
        return;
    m_key = key;
    cambiado();
}

void PastillaKey::setGrande(bool grande)
{
    if (m_grande == grande)
        return;
    m_grande = grande;
    cambiado();
}

QString PastillaKey::texto() const
{
    return EstiloVDJ::camelot(m_key);
}

QColor PastillaKey::fondo() const
{
    // The colour is looked up from the converted text, not from the key as received.
    return EstiloVDJ::tonoDeKey(texto()).value_or(colores::miVDJ());
}

QFont PastillaKey::letra() const
{
    return letras::conPuntos(font(), m_grande ? 14 : 11.5, QFont::Black);
}

QSize PastillaKey::sizeHint() const
{
    const QFontMetricsF m(letra());
    const qreal lados = m_grande ? 8 : 6;
    const qreal arriba = m_grande ? 3 : 1.5;
    // Padding goes on both sides: a large pill with text 30 wide and 20 high measures 46 by 26.
    return QSizeF(m.horizontalAdvance(texto()) + 2 * lados, m.height() + 2 * arriba).toSize();
}

void PastillaKey::cambiado()
{
    const QString codigo = texto();
    // The key comes from the track's tags or the service: shown as written.
    QString ayuda = QStringLiteral("Key: ") + m_key;
    // A key that already arrives in Camelot form is not repeated.
    if (codigo != m_key)
        ayuda += QStringLiteral(" · Camelot ") + codigo;
    setToolTip(textoPlano::ayuda(ayuda));
    updateGeometry();
    update();
}

void PastillaKey::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    pintar(p, QRectF(rect()));
}

void PastillaKey::pintar(QPainter& p, const QRectF& caja) const
{
    // The painter may belong to a list, so its pen, brush, font and hints are put back at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal radio = caja.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(fondo());
    p.drawRoundedRect(caja, radio, radio);
    p.setPen(QColor::fromRgbF(0, 0, 0, 0.85F));
    p.setFont(letra());
    p.drawText(caja, Qt::AlignCenter, texto());
    p.restore();
}
