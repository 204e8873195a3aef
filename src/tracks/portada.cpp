/*
 * Paints a track's cover cut to a rounded square, or the product's picture when the cover is not
 * at hand. pintar() takes the picture from the loader's memory or asks for it, and the widget
 * repaints when the loader announces its address. The static pintar() schedules no repaint, so
 * rows that call it must see to their own once the picture arrives. The widget listens to the
 * loader in force at its construction, so fijarCargador() has to come before.
 */
#include "portada.h"

#include "ui/cargadorimagenes.h"
#include "ui/colores.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <cmath>

namespace {

QPointer<CargadorImagenes>& cargadorFijado()
{
    // The pointer clears itself when the loader is destroyed, and cargador() then falls back to
    // the shared one.
    static QPointer<CargadorImagenes> c;
    return c;
}

} // namespace

Portada::Portada(const std::optional<Tema>& tema, qreal lado, QWidget* parent)
    : QWidget(parent), m_tema(tema), m_lado(lado)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    // Repaints only for this cover's own address.
    connect(&cargador(), &CargadorImagenes::lista, this, [this](const QUrl& url) {
        // A track without an address gives an empty optional, which equals no address.
        if (direccion(m_tema) == url)
            update();
    });
}

void Portada::setTema(const std::optional<Tema>& tema)
{
    if (m_tema == tema)
        return;
    m_tema = tema;
    update();
}

void Portada::setLado(qreal lado)
{
    if (m_lado == lado)
        return;
    m_lado = lado;
    updateGeometry();
    update();
}

QSize Portada::sizeHint() const
{
    const int l = static_cast<int>(std::ceil(m_lado));
    return {l, l};
}

std::optional<QUrl> Portada::direccion(const std::optional<Tema>& tema)
{
    if (!tema || !tema->portada)
        return std::nullopt;
    const QUrl url(*tema->portada, QUrl::StrictMode);
    // A relative address such as a/b.jpg parses as valid but has no scheme, so it is refused here.
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

qreal Portada::radio(qreal lado)
{
    return lado <= 60 ? 6 : 10;
}

void Portada::pintarImagen(QPainter& p, const QRectF& cuadro, const QImage& imagen)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath borde;
    const qreal r = radio(std::min(cuadro.width(), cuadro.height()));
    borde.addRoundedRect(cuadro, r, r);
    // Intersecting keeps a clip the caller has already set.
    p.setClipPath(borde, Qt::IntersectClip);
    if (!imagen.isNull() && imagen.width() > 0 && imagen.height() > 0) {
        // Fill the square: the shorter side fits, the longer one is cut evenly at both ends.
        const qreal escala = std::max(cuadro.width() / imagen.width(), cuadro.height() / imagen.height());
        // A 200 by 100 image in a square of 50 gets scale 0.5, so 100 by 100 of it is visible,
        // starting at x 50.
        const QSizeF visible(cuadro.width() / escala, cuadro.height() / escala);
        const QRectF origen((imagen.width() - visible.width()) / 2, (imagen.height() - visible.height()) / 2,
                            visible.width(), visible.height());
        p.drawImage(cuadro, imagen, origen);
    }
    p.restore();
}

void Portada::pintar(QPainter& p, const QRectF& cuadro, const std::optional<Tema>& tema, CargadorImagenes& cargador)
{
    // Made at the first paint, when the application that pixmaps need exists, and reused after
    // that.
    static const QImage kProducto = portadaVireluna().toImage();
    if (const auto url = direccion(tema)) {
        if (const auto imagen = cargador.enMemoria(*url); imagen && !imagen->isNull()) {
            pintarImagen(p, cuadro, *imagen);
            return;
        }
        cargador.pedir(*url);
    }
    pintarImagen(p, cuadro, kProducto);
}

void Portada::fijarCargador(CargadorImagenes* cargador)
{
    cargadorFijado() = cargador;
}

CargadorImagenes& Portada::cargador()
{
    if (CargadorImagenes* c = cargadorFijado())
        return *c;
    return CargadorImagenes::shared();
}

void Portada::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QSizeF tam(m_lado, m_lado);
    const QRectF cuadro(QPointF((width() - m_lado) / 2, (height() - m_lado) / 2), tam);
    pintar(p, cuadro, m_tema, cargador());
}
