/*
 * Brings the player's picture to the widgets that paint it. One FuenteVideo for each player owns a
 * sink, made on first need, and moves it to whichever Medio the player now uses. A new frame marks
 * the cached image stale and emits imagenChanged; each visible CapaVideo then repaints and fetches
 * the image, which is converted only at that point.
 */
#include "player/vistas/capavideo.h"

#include "player/reproductor.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVideoFrame>
#include <QVideoSink>

// The source is a direct child of the player, so all views share it and it is deleted with the
// player.
FuenteVideo& FuenteVideo::de(Reproductor& rep)
{
    if (auto* f = rep.findChild<FuenteVideo*>(QString(), Qt::FindDirectChildrenOnly))
        return *f;
    return *new FuenteVideo(rep);
}

FuenteVideo::FuenteVideo(Reproductor& rep) : QObject(&rep), m_rep(rep)
{
    connect(&m_rep, &Reproductor::avChanged, this, &FuenteVideo::seguir);
    // A new track shows no frame of the previous one.
    connect(&m_rep, &Reproductor::actualChanged, this, [this] {
        asegurar();
        if (m_sink->videoFrame().isValid()) {
            // The frame handler ignores empty frames, so the stale mark and the signal are given
            // here.
            m_sink->setVideoFrame(QVideoFrame());
            m_alDia = false;
            Q_EMIT imagenChanged();
        }
    });
    connect(&m_rep, &Reproductor::cargandoChanged, this, &FuenteVideo::asegurar);
    connect(&m_rep, &Reproductor::sonandoChanged, this, &FuenteVideo::asegurar);
    if (m_rep.av().item() != 0)
        asegurar();
}

void FuenteVideo::asegurar()
{
    if (m_sink)
        return;
    m_sink = new QVideoSink(this);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& cuadro) {
        // An empty frame is the clearing done at a track change.
        if (!cuadro.isValid())
            return;
        ++m_cuadros;
        m_alDia = false;
        Q_EMIT imagenChanged();
    });
    // Before the sink existed seguir() did nothing, so the current player is attached now.
    seguir();
}

QVideoSink* FuenteVideo::sink()
{
    asegurar();
    return m_sink;
}

FuenteVideo::~FuenteVideo()
{
    if (m_medio)
        m_medio->setSalidaVideo(nullptr);
}

QImage FuenteVideo::imagen() const
{
    // Each frame is converted once at most, however many views ask for it.
    if (!m_alDia) {
        const QVideoFrame cuadro = m_sink ? m_sink->videoFrame() : QVideoFrame();
        m_imagen = cuadro.isValid() ? cuadro.toImage() : QImage();
        m_alDia = true;
    }
    return m_imagen;
}

void FuenteVideo::seguir()
{
    if (!m_sink)
        return;
    Medio* nuevo = &m_rep.av();
    if (nuevo == m_medio)
        return;
    // A sink takes one player at a time: the one that stopped sounding lets go first.
    if (m_medio)
        m_medio->setSalidaVideo(nullptr);
    m_medio = nuevo;
    m_medio->setSalidaVideo(m_sink);
}

CapaVideo::CapaVideo(Reproductor& rep, QWidget* parent) : QWidget(parent), m_fuente(FuenteVideo::de(rep))
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&m_fuente, &FuenteVideo::imagenChanged, this, [this] {
        if (isVisible())
            update();
    });
}

void CapaVideo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // WA_OpaquePaintEvent promises that every pixel is painted, so the black comes first.
    p.fillRect(rect(), Qt::black);
    const QImage imagen = m_fuente.imagen();
    if (imagen.isNull())
        return;
    QSizeF lado = imagen.size();
    // A 1920x1080 picture in an 800x800 widget becomes 800x450, drawn from y = 175.
    lado.scale(size(), Qt::KeepAspectRatio);
    const QRectF destino(QPointF((width() - lado.width()) / 2.0, (height() - lado.height()) / 2.0), lado);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(destino, imagen);
}

void CapaVideo::mouseReleaseEvent(QMouseEvent* evento)
{
    // Letting go outside the widget cancels the click.
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        Q_EMIT clic();
    QWidget::mouseReleaseEvent(evento);
}

void CapaVideo::mouseDoubleClickEvent(QMouseEvent* evento)
{
    // Qt sends a release before and after this event, so clic() is emitted around dobleClic() too.
    if (evento->button() == Qt::LeftButton)
        Q_EMIT dobleClic();
    QWidget::mouseDoubleClickEvent(evento);
}

void CapaVideo::mouseMoveEvent(QMouseEvent* evento)
{
    Q_EMIT movido();
    QWidget::mouseMoveEvent(evento);
}
