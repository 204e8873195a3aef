/*
 * Stacks a canvas that draws the waveform, a needle layer over it and an Adelantar for seeking.
 * setDeck passes deck and length to the last two and looks the waveform up only when the path
 * changes; datosChanged repeats the lookup when data for that path arrives later. mostrarOnda and
 * resizeEvent drop the cached picture, and pintarFondo builds it again at the next paint.
 */
#include "console/vistas/minionda.h"

#include "console/pintoronda.h"
#include "console/vistas/adelantar.h"
#include "console/vistas/latido.h"
#include "console/vistas/lienzofijo.h"
#include "console/vistas/miniagujacapas.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vivovdj.h"

#include <QPainter>
#include <QPainterPath>

MiniOnda::MiniOnda(QWidget* parent)
    : MiniOnda(Ondas::shared(), VivoVDJ::shared(), PuenteVDJ::shared(), Latido::shared(), parent)
{
}

// The canvas is created before the needle, and later siblings stack higher, so this order keeps
// the needle on top.
MiniOnda::MiniOnda(Ondas& ondas, VivoVDJ& vivo, PuenteVDJ& puente, Latido& latido, QWidget* parent)
    : QWidget(parent), m_ondas(ondas), m_lienzo(new LienzoFijo(this)), m_aguja(new MiniAgujaCapas(vivo, latido, this)),
      m_adelantar(new Adelantar(this, Adelantar::Forma::barra, vivo, puente))
{
    setFixedHeight(alto);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_aguja->setEsquinas(esquinas);
    m_lienzo->setPintar([this](QPainter& p, const QRectF& r) { pintarFondo(p, r); });
    connect(&m_ondas, &Ondas::datosChanged, this, [this](const QString& ruta) {
        if (ruta == m_d.ruta)
            mostrarOnda();
    });
}

QSize MiniOnda::sizeHint() const
{
    return {300, alto};
}

void MiniOnda::setDeck(const DeckVDJ& d)
{
    // Must be compared before m_d is overwritten below.
    const bool otraOnda = d.ruta != m_d.ruta;
    m_d = d;
    m_aguja->setDeck(d.deck);
    m_aguja->setLargo(d.largo);
    m_adelantar->setDeck(d.deck);
    m_adelantar->setLargo(d.largo);
    if (otraOnda)
        mostrarOnda();
}

void MiniOnda::setColor(const QColor& color)
{
    m_color = color;
    m_aguja->setColor(color);
}

void MiniOnda::mostrarOnda()
{
    const std::optional<OndaBandas> onda = m_d.ruta.isEmpty() ? std::nullopt : m_ondas.de(m_d.ruta);
    // A missing waveform becomes empty data, which paints as the flat line; equal data keeps the
    // cached picture.
    const OndaBandas datos = onda.value_or(OndaBandas{});
    if (datos == m_datos)
        return;
    m_datos = datos;
    m_imagen = {};
    m_lienzo->update();
}

void MiniOnda::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // There is no layout: both layers are stretched by hand over the whole strip.
    for (QWidget* w : {static_cast<QWidget*>(m_lienzo), static_cast<QWidget*>(m_aguja)})
        w->setGeometry(rect());
    m_imagen = {};
}

void MiniOnda::pintarFondo(QPainter& p, const QRectF& r)
{
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath borde;
    borde.addRoundedRect(r, esquinas, esquinas);
    p.setClipPath(borde, Qt::IntersectClip);
    p.fillRect(r, QColor::fromRgbF(0, 0, 0, 0.85f));
    if (m_datos.vacia()) {
        p.fillRect(QRectF(r.left(), r.center().y() - 0.5, r.width(), 1), QColor::fromRgbF(0.557f, 0.557f, 0.576f, 0.35f));
        return;
    }
    // The needle above repaints a thin band every frame: the waveform under it comes from a picture
    // painted once per track, size and pixel ratio.
    const qreal escala = p.device()->devicePixelRatioF();
    // A strip of 300 by 30 at ratio 2 needs a picture of 600 by 60. Checking the ratio here also
    // catches a move to another screen, which need not resize the widget.
    if (m_imagen.isNull() || m_imagen.devicePixelRatio() != escala || m_imagen.size() != (r.size() * escala).toSize()) {
        m_imagen = QImage((r.size() * escala).toSize(), QImage::Format_ARGB32_Premultiplied);
        m_imagen.setDevicePixelRatio(escala);
        m_imagen.fill(Qt::transparent);
        // This painter ends with the block, before the picture is drawn through p.
        QPainter onda(&m_imagen);
        PintorOnda::pintar(onda, QRectF(QPointF(0, 0), r.size()), m_datos, 0, m_datos.count() / Ondas::porSegundo,
                           std::nullopt, 2, 0.9);
        ++m_ondasPintadas;
    }
    p.drawImage(r.topLeft(), m_imagen);
}
