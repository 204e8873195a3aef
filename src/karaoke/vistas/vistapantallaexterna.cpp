/*
 * Paints a black screen with at most one logo on it and stacks child widgets above for the video
 * and the overlays. Signals from the models and from the file watcher all end in actualizar(),
 * which shows or hides the video layer, has the logo file read again if it changed, and asks for a
 * repaint. What to paint is not stored: fondo() works it out from the models and the last decoded
 * image each time it is called. Decoding runs on a background pool and its result comes back
 * through a QFutureWatcher, so the widget's members are touched on the window's thread.
 */
#include "karaoke/vistas/vistapantallaexterna.h"

#include "app/preferencias.h"
#include "base/enfondo.h"
#include "karaoke/modokaraoke.h"
#include "karaoke/vecinospantalla.h"
#include "karaoke/vistas/franjakaraoke.h"
#include "karaoke/vistas/pantallaexterna.h"
#include "player/reproductor.h"
#include "player/vistas/capavideo.h"
#include "requests/peticiones.h"
#include "requests/vistas/qrenpantalla.h"
#include "ui/pieza.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vistas/suenaenvdj.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFutureWatcher>
#include <QImageReader>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Runs on the pool's thread, so it touches nothing of the widget. A missing or undecodable file
// gives a null image.
QImage leer(const QString& ruta)
{
    QImageReader lector(ruta);
    // Off by default in QImageReader; without it a photo with an orientation tag would show
    // sideways.
    lector.setAutoTransform(true);
    return lector.read();
}

// The largest centred rectangle with the image's proportions, enlarging small images too: 200x100
// inside 1000x800 gives 1000x500 starting at (0, 150). Empty if either size is, as when the window
// is no wider than both margins together.
QRectF ajustado(const QSizeF& imagen, const QRectF& dentro)
{
    if (imagen.isEmpty() || dentro.isEmpty())
        return {};
    const QSizeF tam = imagen.scaled(dentro.size(), Qt::KeepAspectRatio);
    return QRectF(dentro.center() - QPointF(tam.width() / 2, tam.height() / 2), tam);
}

} // namespace

VistaPantallaExterna::Modelos VistaPantallaExterna::Modelos::delPrograma()
{
    return {Reproductor::shared(), PantallaExterna::shared(), VecinosPantalla::shared(), Peticiones::shared(),
            ModoKaraoke::shared(), PuenteVDJ::shared(), Preferencias::shared()};
}

VistaPantallaExterna::VistaPantallaExterna(QWidget* parent) : VistaPantallaExterna(Modelos::delPrograma(), parent) {}

VistaPantallaExterna::VistaPantallaExterna(const Modelos& modelos, QWidget* parent)
    : QWidget(parent), m(modelos), m_vigia(new QFileSystemWatcher(this))
{
    setObjectName(QStringLiteral("vistaPantallaExterna"));
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, Qt::black);
    setPalette(paleta);

    // Bottom to top, in the order they are made.
    m_qr = new QREnPantalla(m.pet, m.pref, this);
    if (m.pe.especiales) {
        m_especiales = m.pe.especiales->crear();
        if (m_especiales) {
            m_especiales->setParent(this);
            m_especiales->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
    }
    m_suena = new SuenaEnVDJ(m.puente, m.rep, m.pref, this);
    m_franja = new FranjaKaraoke(m.mk, m.pet, m.rep, m.pref, this);

    const auto cambia = [this] { actualizar(); };
    connect(&m.rep, &Reproductor::actualChanged, this, cambia);
    connect(&m.rep, &Reproductor::avChanged, this, cambia);
    connect(&m.pe, &PantallaExterna::logoChanged, this, cambia);
    if (m.vecinos.logoVenue)
        m.vecinos.logoVenue->alCambiar(this, cambia);
    // The same path written over with another picture.
    connect(m_vigia, &QFileSystemWatcher::fileChanged, this, cambia);
    actualizar();
}

VistaPantallaExterna::~VistaPantallaExterna()
{
    // A reading still running lands nowhere.
    ++m_lectura;
}

bool VistaPantallaExterna::hayVideo() const
{
    return m.rep.actual() && m.rep.actual()->esVideo;
}

QImage VistaPantallaExterna::logoVenue() const
{
    return m.vecinos.logoVenue ? m.vecinos.logoVenue->logo() : QImage();
}

VistaPantallaExterna::Fondo VistaPantallaExterna::fondo() const
{
    if (hayVideo())
        return Fondo::video;
    if (!logoVenue().isNull())
        return Fondo::logoVenue;
    // The path comparison keeps the previous file's picture from showing under a newly chosen
    // path.
    if (!m.pe.logo().isEmpty() && m_leido == m.pe.logo() && !m_usuario.isNull())
        return Fondo::logoUsuario;
    return Fondo::negro;
}

QRectF VistaPantallaExterna::rectLogo() const
{
    switch (fondo()) {
    case Fondo::logoVenue:
        return ajustado(logoVenue().deviceIndependentSize(),
                        QRectF(rect()).adjusted(kMargenVenue, kMargenVenue, -kMargenVenue, -kMargenVenue));
    case Fondo::logoUsuario:
        return ajustado(m_usuario.deviceIndependentSize(), QRectF(rect()));
    case Fondo::video:
    case Fondo::negro:
        break;
    }
    return {};
}

// The video layer is made at the first video and from then on only hidden, never destroyed.
void VistaPantallaExterna::actualizar()
{
    if (hayVideo()) {
        if (!m_video) {
            m_video = new CapaVideo(m.rep, this);
            // Made after the widget may already have its size, so it cannot wait for a resize
            // event.
            m_video->setGeometry(rect());
            m_video->lower();
        }
        m_video->show();
    } else if (m_video) {
        m_video->hide();
    }
    leerLogo();
    update();
}

void VistaPantallaExterna::leerLogo()
{
    const QString ruta = m.pe.logo();
    if (!m_vigia->files().isEmpty() && m_vigia->files() != QStringList{ruta})
        m_vigia->removePaths(m_vigia->files());
    if (ruta.isEmpty()) {
        // Forgetting the path makes the same file count as new if it is chosen again.
        m_leido.clear();
        m_usuario = QImage();
        return;
    }
    // QFileSystemWatcher drops a file that is deleted or replaced by renaming, so the path is
    // added again here.
    if (m_vigia->files().isEmpty() && QFileInfo::exists(ruta))
        m_vigia->addPath(ruta);
    // Read once for each path and each change of its file.
    const QFileInfo info(ruta);
    // A missing file gets an invalid date and size -1, so its later appearance counts as a change.
    const QDateTime cambio = info.exists() ? info.lastModified() : QDateTime();
    const qint64 tamano = info.exists() ? info.size() : -1;
    if (ruta == m_leido && cambio == m_leidoCambio && tamano == m_leidoTamano)
        return;
    m_leido = ruta;
    m_leidoCambio = cambio;
    m_leidoTamano = tamano;
    // Until the new decoding ends there is no user logo to show.
    m_usuario = QImage();
    // Numbers the readings: if path A starts as 1 and B as 2, A finishing late finds 2 and is
    // dropped.
    const quint64 lectura = ++m_lectura;
    auto* vigia = new QFutureWatcher<QImage>(this);
    connect(vigia, &QFutureWatcher<QImage>::finished, this, [this, vigia, lectura] {
        vigia->deleteLater();
        if (lectura != m_lectura)
            return;
        m_usuario = vigia->result();
        ++m_decodificados;
        update();
        Q_EMIT logoLeido();
    });
    // Set after connecting, so that the end of a quick reading is not missed.
    vigia->setFuture(QtConcurrent::run(&enFondo(), leer, ruta));
}

void VistaPantallaExterna::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // Listed bottom to top, since each raise() puts its layer above the earlier ones.
    for (QWidget* capa : {static_cast<QWidget*>(m_video), static_cast<QWidget*>(m_qr), m_especiales,
                          static_cast<QWidget*>(m_suena), static_cast<QWidget*>(m_franja)}) {
        if (capa) {
            capa->setGeometry(rect());
            // The overlays raise themselves as they follow the size: the order is set again here.
            if (capa != m_video)
                capa->raise();
        }
    }
}

void VistaPantallaExterna::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    const Fondo f = fondo();
    if (f != Fondo::logoVenue && f != Fondo::logoUsuario)
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(rectLogo(), f == Fondo::logoVenue ? logoVenue() : m_usuario);
}
