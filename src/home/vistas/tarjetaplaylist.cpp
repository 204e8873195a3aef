/*
 * Draws a playlist card, with the mosaic, a play button that appears on hover, the title and a
 * short summary, and turns clicks into the two callbacks it was given. The hover state lives in
 * the Encima helper: the enter and leave events set it, painting reads its progress to grow the
 * card and fade the button in, and the release handler asks it whether the button can be hit.
 * sizeHint() and paintEvent() add up the same heights, so a change in one must be made in the
 * other.
 */
#include "home/vistas/tarjetaplaylist.h"

#include "app/idioma.h"
#include "home/portadas.h"
#include "home/vistas/encima.h"
#include "home/vistas/mosaico.h"
#include "tracks/portada.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "ui/sombra.h"
#include "ui/tarjetateclado.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr qreal kLadoMosaico = TarjetaPlaylist::kAncho;
constexpr qreal kEspacioTarjeta = 8;
constexpr qreal kBotonTarjeta = 44;
constexpr qreal kMargenBoton = 10;

} // namespace

TarjetaPlaylist::TarjetaPlaylist(const PlaylistVireluna& pl, std::function<void()> abrir, std::function<void()> tocar,
                                 Portadas* por, QWidget* parent)
    : QWidget(parent), m_pl(pl), m_abrir(std::move(abrir)), m_tocar(std::move(tocar)),
      m_por(por ? *por : Portadas::shared()), m_encima(new Encima(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setToolTip(pl.titulo);
    setAccessibleName(pl.titulo);
    // The keyboard opens the card through the same callback as a click outside the play button.
    abrirConTeclado(this, [this] {
        if (m_abrir)
            m_abrir();
    });
    // Passes the card's own copy of the playlist, which lives as long as the connections.
    Mosaico::seguirPortadas(this, &m_pl, m_por);
}

// The cast matches the 64-bit integer that `%lld` expects, whatever type size() returns.
QString TarjetaPlaylist::resumen(const PlaylistVireluna& pl)
{
    return L("%lld temas · %@", static_cast<qint64>(pl.temas.size()), pl.sub);
}

QFont TarjetaPlaylist::letraTitulo() const
{
    return letras::conPuntos(font(), 13.5, QFont::DemiBold);
}

QFont TarjetaPlaylist::letraResumen() const
{
    return letras::conPuntos(font(), 11.5);
}

// Room for two summary lines is reserved even when one is enough, so cards with the same fonts
// share one height. kMargen surrounds the content and leaves space for the shadow and the hover
// growth.
QSize TarjetaPlaylist::sizeHint() const
{
    const QFontMetricsF titulo(letraTitulo());
    const QFontMetricsF resumen(letraResumen());
    const qreal alto = kLadoMosaico + kEspacioTarjeta + titulo.height() + kEspacioTarjeta + 2 * resumen.height();
    return {static_cast<int>(std::ceil(kAncho + 2 * kMargen)), static_cast<int>(std::ceil(alto + 2 * kMargen))};
}

// Sits in the mosaic's bottom right corner. For a mosaic of side 180 the offset is 180 - 10 - 44 =
// 126, so the button ends at 170, 10 short of the edge.
QRectF TarjetaPlaylist::botonTocar() const
{
    const qreal lado = kLadoMosaico - kMargenBoton - kBotonTarjeta;
    return {kMargen + lado, kMargen + lado, kBotonTarjeta, kBotonTarjeta};
}

bool TarjetaPlaylist::encima() const
{
    return m_encima->activo();
}

qreal TarjetaPlaylist::avance() const
{
    return m_encima->avance();
}

void TarjetaPlaylist::setEncima(bool encima)
{
    m_encima->poner(encima);
}

// Asks only for the songs whose covers the mosaic shows, and not before the card is seen.
void TarjetaPlaylist::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    m_por.buscar(Mosaico::primeros(m_pl));
}

void TarjetaPlaylist::enterEvent(QEnterEvent* evento)
{
    QWidget::enterEvent(evento);
    setEncima(true);
}

void TarjetaPlaylist::leaveEvent(QEvent* evento)
{
    QWidget::leaveEvent(evento);
    setEncima(false);
}

void TarjetaPlaylist::mouseReleaseEvent(QMouseEvent* evento)
{
    // Releasing outside the card cancels the click; other buttons go to the base class.
    if (evento->button() != Qt::LeftButton || !rect().contains(evento->position().toPoint())) {
        QWidget::mouseReleaseEvent(evento);
        return;
    }
    // The button only stands where it shows: with the pointer over the card.
    if (m_encima->activo() && botonTocar().contains(evento->position())) {
        // A hit on the button never falls through to opening, even when there is no play callback.
        if (m_tocar)
            m_tocar();
    } else if (m_abrir) {
        m_abrir();
    }
}

void TarjetaPlaylist::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF tam = sizeHint();
    const QPointF centro(tam.width() / 2, tam.height() / 2);
    const qreal escala = 1 + 0.03 * m_encima->avance();
    // Scales around the centre: the last translation applies first to the drawing, moving the
    // centre to the origin, and the first one puts it back. Halfway through the hover the scale is
    // 1.015, at the end 1.03.
    p.translate(centro);
    p.scale(escala, escala);
    p.translate(-centro);

    const QRectF mosaico(kMargen, kMargen, kLadoMosaico, kLadoMosaico);
    sombraSuave(p, mosaico.translated(0, 6), Mosaico::radio(kLadoMosaico), 6 + 8 * m_encima->avance(), 0.45);
    Mosaico::pintar(p, mosaico, m_pl, m_por, Portada::cargador(), font());

    // Follows the progress rather than the hover flag, so the button can still be seen fading
    // after the pointer leaves.
    if (m_encima->avance() > 0) {
        p.save();
        p.setOpacity(m_encima->avance());
        // Rises into place as it fades in: at progress 0.25 it is 6 * 0.75 = 4.5 below its resting
        // position.
        const QRectF boton = botonTocar().translated(0, 6 * (1 - m_encima->avance()));
        sombraSuave(p, boton, kBotonTarjeta / 2, 6, 0.33);
        p.setPen(Qt::NoPen);
        p.setBrush(colores::pool());
        p.drawEllipse(boton);
        const int simbolo = letras::pixeles(16);
        const qreal dpr = devicePixelRatioF();
        const QPixmap play = iconos::pixmap("play.fill", simbolo, Qt::black, dpr);
        // Logical size of the icon: 32 pixels at ratio 2 take 16 units. Centring with the raw
        // pixel size would shift it on dense screens.
        const QSizeF visto(play.width() / play.devicePixelRatio(), play.height() / play.devicePixelRatio());
        p.drawPixmap(QRectF(boton.center() - QPointF(visto.width() / 2, visto.height() / 2), visto), play,
                     QRectF(play.rect()));
        p.restore();
    }

    const QFont titulo = letraTitulo();
    const QFontMetricsF mt(titulo);
    qreal y = mosaico.bottom() + kEspacioTarjeta;
    p.setFont(titulo);
    p.setPen(palette().color(QPalette::WindowText));
    // drawText() at a point takes the baseline, so the ascent is added to the top of the line.
    p.drawText(QPointF(kMargen, y + mt.ascent()), mt.elidedText(m_pl.titulo, Qt::ElideRight, kAncho));
    y += mt.height() + kEspacioTarjeta;

    const QFont resumenLetra = letraResumen();
    const QFontMetricsF mr(resumenLetra);
    p.setFont(resumenLetra);
    p.setPen(palette().color(QPalette::PlaceholderText));
    // At most two lines, the number sizeHint() leaves room for.
    for (const QString& linea : partirEnLineas(resumen(m_pl), mr, kAncho, 2)) {
        p.drawText(QPointF(kMargen, y + mr.ascent()), linea);
        y += mr.height();
    }
}
