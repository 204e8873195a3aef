/*
 * Paints a text as a QR code on a white rounded card, either as a widget or straight into another
 * painter's rectangle. The widget keeps only the text and the side, and the code is worked out
 * again at each paint, so a setter just stores its value and asks for a repaint.
 */
#include "requests/vistas/vistaqr.h"

#include "requests/qr.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

VistaQR::VistaQR(QString texto, qreal lado, QWidget* parent) : QWidget(parent), m_texto(std::move(texto)), m_lado(lado)
{
    setObjectName(QStringLiteral("vistaQR"));
    // Rounded up so a fractional side is not cut off: 150.5 gives a widget of 151, with the card
    // still painted 150.5 wide.
    const int l = static_cast<int>(std::ceil(m_lado));
    setFixedSize(l, l);
}

void VistaQR::setTexto(const QString& texto)
{
    if (texto == m_texto)
        return;
    m_texto = texto;
    update();
}

void VistaQR::setLado(qreal lado)
{
    if (lado == m_lado)
        return;
    m_lado = lado;
    const int l = static_cast<int>(std::ceil(m_lado));
    setFixedSize(l, l);
    update();
}

void VistaQR::pintar(QPainter& p, const QRectF& donde, const QString& texto)
{
    const std::optional<QImage> codigo = QR::imagen(texto);
    if (!codigo)
        return;
    const qreal lado = donde.width();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath fondo;
    fondo.addRoundedRect(donde, 0.06 * lado, 0.06 * lado);
    p.fillPath(fondo, Qt::white);
    // Scaled without smoothing: every module stays a sharp square a camera can read.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.setRenderHint(QPainter::Antialiasing, false);
    // White left around the code: a side of 160 keeps 11.2 at each edge and 137.6 for the code.
    const qreal margen = 0.07 * lado;
    p.drawImage(donde.adjusted(margen, margen, -margen, -margen), *codigo);
    p.restore();
}

void VistaQR::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    pintar(p, QRectF(0, 0, m_lado, m_lado), m_texto);
}
