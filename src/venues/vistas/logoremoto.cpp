#include "venues/vistas/logoremoto.h"

#include "ui/cargadorimagenes.h"
#include "ui/colores.h"
#include "ui/letras.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>

// A null `cargador` falls back to the shared loader. Either is held by reference and must outlive
// the widget.
LogoRemoto::LogoRemoto(Estilo estilo, QWidget* parent, CargadorImagenes* cargador)
    : QWidget(parent), m_estilo(estilo), m_cargador(cargador ? *cargador : CargadorImagenes::shared()),
      m_giro(new QTimer(this))
{
    setFixedSize(sizeHint());
    m_giro->setInterval(90);
    connect(m_giro, &QTimer::timeout, this, [this] {
        // The step wraps at 12, one per spoke; at 90 ms each, a full turn takes 1080 ms.
        m_paso = (m_paso + 1) % 12;
        update();
    });
    connect(&m_cargador, &CargadorImagenes::lista, this, &LogoRemoto::alLlegar);
}

LogoRemoto::~LogoRemoto() = default;

// Text without a scheme gives nothing: "logo.png" can be a valid relative URL, but there is no
// place to fetch it from. Strict mode also refuses malformed text instead of repairing it.
std::optional<QUrl> LogoRemoto::direccionDe(const QString& texto)
{
    if (texto.isEmpty())
        return std::nullopt;
    const QUrl u(texto, QUrl::StrictMode);
    if (!u.isValid() || u.scheme().isEmpty())
        return std::nullopt;
    return u;
}

void LogoRemoto::setDireccion(const QString& direccion)
{
    // The same usable address, or empty text again, changes nothing, so a form redraw neither
    // drops the image nor asks for it twice.
    if (direccion == m_direccion && (m_url || direccion.isEmpty()))
        return;
    m_direccion = direccion;
    m_url = direccionDe(direccion);
    // Cleared before looking for the new one, so the old picture is not shown under the new
    // address.
    m_imagen = QImage();
    if (m_url) {
        if (const auto i = m_cargador.enMemoria(*m_url))
            m_imagen = *i;
        else
            m_cargador.pedir(*m_url);
    }
    girar();
    update();
}

// Safe to call repeatedly, and needed after any change in address, image or visibility, since it
// derives the timer's state from all three.
void LogoRemoto::girar()
{
    // Only the box and the preview spin, and only while shown: a failed load keeps its indicator for
    // as long as the editor stays open.
    if (esperando() && (m_estilo == Estilo::Caja || m_estilo == Estilo::Pagina) && isVisible())
        m_giro->start();
    else
        m_giro->stop();
}

void LogoRemoto::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    girar();
}

void LogoRemoto::hideEvent(QHideEvent* evento)
{
    QWidget::hideEvent(evento);
    // Stopped directly; showEvent() calls girar() to start it again if the image is still awaited.
    m_giro->stop();
}

// The loader's signal is not tied to one widget, so the address is compared: this drops images
// meant for others and late ones for an address that has since been replaced.
void LogoRemoto::alLlegar(const QUrl& url, const QImage& imagen)
{
    // A failed load keeps the indicator, as the design shows it.
    if (!m_url || url != *m_url || imagen.isNull())
        return;
    m_imagen = imagen;
    girar();
    update();
}

QSize LogoRemoto::sizeHint() const
{
    switch (m_estilo) {
    case Estilo::Caja:
        return {90, 60};
    case Estilo::Pagina:
        return {150, 70};
    case Estilo::Tarjeta:
        return {64, 64};
    case Estilo::Especial:
        return {36, 36};
    }
    return {90, 60};
}

void LogoRemoto::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF caja = rect();
    const QColor secundario = colores::secundario(this);
    if (m_estilo == Estilo::Tarjeta || m_estilo == Estilo::Especial) {
        QPainterPath borde;
        const qreal radio = m_estilo == Estilo::Tarjeta ? 10 : 6;
        borde.addRoundedRect(caja, radio, radio);
        // The clip rounds the corners of both the image and the flat fill drawn below.
        p.setClipPath(borde);
    }
    if (!m_imagen.isNull()) {
        QSizeF lado = m_imagen.size();
        // A 300x100 image becomes 90x30 in the 90x60 box, centred with 15 free above and below. In
        // the 36x36 Especial style it expands to 108x36 and the clip cuts 36 off each side.
        lado.scale(caja.size(), m_estilo == Estilo::Especial ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
        QRectF destino(QPointF(), lado);
        destino.moveCenter(caja.center());
        p.drawImage(destino, m_imagen);
        return;
    }
    QColor c;
    switch (m_estilo) {
    case Estilo::Caja:
        if (m_url) {
            pintarIndicador(p, caja);
        } else {
            c = secundario;
            c.setAlphaF(0.15f);
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawRoundedRect(caja, 8, 8);
            pintarFoto(p, caja);
        }
        break;
    case Estilo::Pagina:
        if (m_url)
            pintarIndicador(p, caja);
        break;
    case Estilo::Tarjeta:
        // Grey while an address is set but its image is not here, the pool colour with a pin when
        // there is no usable address.
        c = m_url ? secundario : colores::pool();
        c.setAlphaF(0.20f);
        p.fillRect(caja, c);
        if (!m_url) {
            p.setPen(palette().color(QPalette::WindowText));
            p.setFont(letras::conPuntos(font(), 24));
            p.drawText(caja, Qt::AlignCenter, QStringLiteral("📍"));
        }
        break;
    case Estilo::Especial:
        c = secundario;
        c.setAlphaF(0.20f);
        p.fillRect(caja, c);
        break;
    }
}

void LogoRemoto::pintarIndicador(QPainter& p, const QRectF& donde)
{
    // Twelve spokes, the leading one darkest, turning with the timer.
    const QPointF centro = donde.center();
    const qreal r = 9;
    QColor c = colores::secundario(this);
    for (int i = 0; i < 12; ++i) {
        const qreal angulo = (i * 30.0) * M_PI / 180.0;
        // The age is how many steps ago the spoke led. With m_paso at 3, spoke 3 has age 0 and is
        // opaque, while spoke 4 has age 11 and an alpha of about 0.15. Adding 12 keeps the
        // remainder from going negative.
        const int edad = (m_paso - i + 12) % 12;
        c.setAlphaF(static_cast<float>(1.0 - edad / 13.0));
        p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
        // Angle 0 points up and angles grow clockwise, because y increases downwards. Each spoke
        // runs from 4.5 to 9 pixels from the centre.
        p.drawLine(centro + QPointF(std::sin(angulo), -std::cos(angulo)) * r * 0.5,
                   centro + QPointF(std::sin(angulo), -std::cos(angulo)) * r);
    }
}

void LogoRemoto::pintarFoto(QPainter& p, const QRectF& donde)
{
    // The picture symbol: a frame with a hill and a sun.
    const QColor c = colores::secundario(this);
    QRectF marco(0, 0, 24, 18);
    // The points below are relative to this frame, so the drawing moves as one. In the 90x60 box
    // the frame spans (33, 21) to (57, 39), with the first peak at (42, 29) and the sun at (51,
    // 26).
    marco.moveCenter(donde.center());
    p.setPen(QPen(c, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(marco, 3, 3);
    QPainterPath monte;
    monte.moveTo(marco.left() + 3, marco.bottom() - 3);
    monte.lineTo(marco.left() + 9, marco.top() + 8);
    monte.lineTo(marco.left() + 13, marco.top() + 12);
    monte.lineTo(marco.left() + 16, marco.top() + 9);
    monte.lineTo(marco.right() - 3, marco.bottom() - 3);
    monte.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(monte);
    p.drawEllipse(QPointF(marco.right() - 6, marco.top() + 5), 2, 2);
}
