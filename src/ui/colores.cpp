#include "ui/colores.h"

#include "app/producto.h"

#include <QPainter>
#include <QPainterPath>

namespace colores {

QColor pool()
{
    static const QColor c = Producto::esOstrial() ? QColor::fromRgbF(0.208f, 0.816f, 0.541f)
                                                 : QColor::fromRgbF(0.95f, 0.7f, 0.24f);
    return c;
}

QColor zenobra()
{
    return QColor::fromRgbF(1.0f, 0.35f, 0.35f);
}

QColor fondo()
{
    static const QColor c = Producto::esOstrial() ? QColor::fromRgbF(0.059f, 0.067f, 0.078f)
                                                 : QColor::fromRgbF(0.067f, 0.075f, 0.094f);
    return c;
}

QColor cinarium()
{
    return QColor::fromRgbF(0.36f, 0.58f, 1.0f);
}

QColor miVDJ()
{
    return QColor::fromRgbF(0.3f, 0.82f, 0.62f);
}

QColor karaoke()
{
    return QColor::fromRgbF(0.72f, 0.45f, 1.0f);
}

QColor verde()
{
    return QColor::fromRgbF(0.2f, 0.78f, 0.35f);
}

} // namespace colores

QPixmap portadaVireluna()
{
    static const QPixmap logo = [] {
        QPixmap p(QStringLiteral(":/imagenes/vireluna.png"));
        if (p.isNull()) {
            p = QPixmap(64, 64);
            p.fill(Qt::transparent);
        }
        return p;
    }();
    return logo;
}

QPixmap logoRedondeado(int lado, qreal radio, qreal escala)
{
    QPixmap destino(QSize(lado, lado) * escala);
    destino.setDevicePixelRatio(escala);
    destino.fill(Qt::transparent);
    QPainter p(&destino);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath camino;
    camino.addRoundedRect(QRectF(0, 0, lado, lado), radio, radio);
    p.setClipPath(camino);
    p.drawPixmap(QRect(0, 0, lado, lado), portadaVireluna());
    return destino;
}
