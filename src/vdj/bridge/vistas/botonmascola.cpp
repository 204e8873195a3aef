/*
 * Draws the row's queue button and passes a clicked track to ColaVDJ, asking the bridge about its
 * connection on each call instead of keeping a copy.
 */
#include "vdj/bridge/vistas/botonmascola.h"

#include "app/idioma.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "vdj/bridge/colavdj.h"
#include "vdj/bridge/puentevdj.h"

#include <QPaintDevice>
#include <QPainter>

namespace {

constexpr qreal kLado = 22;
constexpr qreal kSimbolo = 14;

} // namespace

BotonMasCola::BotonMasCola(PuenteVDJ& p, ColaVDJ& c) : m_p(p), m_c(c) {}

std::optional<QSizeF> BotonMasCola::tamano(const Tema&) const
{
    if (!m_p.conectado())
        return std::nullopt;
    return QSizeF(kLado, kLado);
}

void BotonMasCola::pintar(QPainter& p, const QRectF& donde, const Tema&, const QPalette&) const
{
    // The pixmap is requested at the device's pixel density so that it stays sharp on high-density
    // screens.
    const qreal escala = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const int lado = letras::pixeles(kSimbolo);
    const QPixmap px = iconos::pixmap("text.badge.plus", lado, colores::pool(), escala);
    const QRectF cuadro(donde.center().x() - lado / 2.0, donde.center().y() - lado / 2.0, lado, lado);
    p.drawPixmap(cuadro, px, QRectF(px.rect()));
}

void BotonMasCola::pulsar(const Tema& tema, QWidget*, const QRect&)
{
    // Checked again because the connection can drop between the painting of the row and the click.
    if (m_p.conectado())
        m_c.anadir(tema);
}

QString BotonMasCola::ayuda(const Tema&) const
{
    return L("+ Cola de VirtualDJ");
}
