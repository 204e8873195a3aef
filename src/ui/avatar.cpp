/*
 * Paints a round picture from one of three sources, in order: the loaded photo, a symbol, or a
 * disc with a letter. Setting an address clears the old photo and takes the new one from the
 * loader's memory or asks for it; the answer arrives later by signal. Setters repaint only on
 * change, except the symbol's. The scaled photo is kept between paints and dropped when photo or
 * side changes.
 */
#include "ui/avatar.h"

#include "ui/cargadorimagenes.h"
#include "ui/colores.h"
#include "ui/iconos.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

Avatar::Avatar(const std::optional<QString>& url, qreal lado, const QString& nombre, QWidget* parent,
               CargadorImagenes* cargador)
    : QWidget(parent), m_cargador(cargador ? *cargador : CargadorImagenes::shared()), m_lado(lado), m_nombre(nombre)
{
    setObjectName(QStringLiteral("avatar"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    // Connected before setUrl, which may already ask for the picture. The loader is held by
    // reference and must outlive this widget.
    connect(&m_cargador, &CargadorImagenes::lista, this, &Avatar::alLlegar);
    setUrl(url);
}

QString Avatar::inicial(const QString& nombre)
{
    // "Dj Leo" gives "L", but "DJ Leo" gives "D" since case counts; "Dj " alone leaves nothing and
    // the disc stays blank.
    QString resto = nombre;
    resto.remove(QStringLiteral("Dj "), Qt::CaseSensitive);
    if (resto.isEmpty())
        return {};
    // A whole character, even when it lies outside the basic plane.
    const qsizetype largo = resto.at(0).isHighSurrogate() && resto.size() > 1 ? 2 : 1;
    return resto.left(largo).toUpper();
}

QUrl Avatar::direccion() const
{
    if (!m_url)
        return {};
    // An address that is malformed or has no scheme becomes an empty URL, which setUrl treats as
    // no photo.
    const QUrl u(*m_url, QUrl::StrictMode);
    return u.isValid() && !u.scheme().isEmpty() ? u : QUrl();
}

void Avatar::setUrl(const std::optional<QString>& url)
{
    if (url == m_url)
        return;
    m_url = url;
    m_imagen = QImage();
    m_escalada = QPixmap();
    const QUrl u = direccion();
    if (!u.isEmpty()) {
        if (const auto img = m_cargador.enMemoria(u))
            m_imagen = *img;
        else
            m_cargador.pedir(u);
    }
    update();
}

void Avatar::alLlegar(const QUrl& url, const QImage& imagen)
{
    // The loader announces pictures to all its listeners, so a late answer for an earlier address
    // is dropped here.
    if (imagen.isNull() || url != direccion())
        return;
    m_imagen = imagen;
    m_escalada = QPixmap();
    update();
}

void Avatar::setLado(qreal lado)
{
    if (lado == m_lado)
        return;
    m_lado = lado;
    m_escalada = QPixmap();
    updateGeometry();
    update();
}

void Avatar::setNombre(const QString& nombre)
{
    if (nombre == m_nombre)
        return;
    m_nombre = nombre;
    update();
}

void Avatar::setSimbolo(const char* simbolo)
{
    // Only the pointer is kept, so the string must live as long as it is in use; a literal does.
    m_simbolo = simbolo;
    update();
}

QSize Avatar::sizeHint() const
{
    const int l = static_cast<int>(std::ceil(m_lado));
    return {l, l};
}

void Avatar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Centred in whatever room the layout gives, at its own side.
    const QRectF cuadro((width() - m_lado) / 2, (height() - m_lado) / 2, m_lado, m_lado);
    QPainterPath circulo;
    circulo.addEllipse(cuadro);

    if (!m_imagen.isNull()) {
        const qreal escala = devicePixelRatioF();
        // Counted in device pixels: a side of 22 at scale 1.5 needs 33. Comparing sizes also
        // catches a move to a screen with another scale.
        const QSize destino = (QSizeF(m_lado, m_lado) * escala).toSize();
        if (m_escalada.isNull() || m_escalada.size() != destino) {
            // Aspect fill: scaled until both sides cover the square, the overflow cut evenly.
            const QImage llena = m_imagen.scaled(destino, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            // A 300 by 200 photo for a 44-pixel square becomes 66 by 44 and loses 11 columns on
            // each side.
            const QRect centro((llena.width() - destino.width()) / 2, (llena.height() - destino.height()) / 2,
                               destino.width(), destino.height());
            m_escalada = QPixmap::fromImage(llena.copy(centro));
            m_escalada.setDevicePixelRatio(escala);
        }
        p.setClipPath(circulo);
        p.drawPixmap(cuadro.topLeft(), m_escalada);
        return;
    }

    if (m_simbolo) {
        p.setClipPath(circulo);
        iconos::icono(m_simbolo, palette().color(QPalette::PlaceholderText)).paint(&p, cuadro.toAlignedRect());
        return;
    }
    QColor disco = colores::pool();
    disco.setAlphaF(0.85f);
    p.fillPath(circulo, disco);
    const QString letra = inicial(m_nombre);
    if (letra.isEmpty())
        return;
    QFont f = font();
    // In pixels: the letter keeps its proportion to the disc at every side.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(0.45 * m_lado))));
    f.setWeight(QFont::Bold);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(cuadro, Qt::AlignCenter, letra);
}
