/*
 * Holds the flags that decide where the video picture shows and owns the full-screen window. A
 * track change reaches alCambiarTema through a queued call, while the views and buttons call
 * entrar, salir, minimizar or cerrar directly. All of these go through the setters, which emit
 * only on a real change, so the views can redraw from cambio alone. In full screen tocar restarts
 * the wait that hides the controls, and m_cuenta tells the latest wait from older ones.
 */
#include "player/vistas/cuadrovideo.h"

#include "base/anotar.h"
#include "player/reproductor.h"
#include "player/vistas/vistasvideo.h"
#include "base/programa.h"
#include "base/reloj.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

CuadroVideo& CuadroVideo::shared()
{
    return Programa::de<CuadroVideo>();
}

CuadroVideo::CuadroVideo(Reproductor& rep, QObject* parent) : QObject(parent), m_rep(rep)
{
    // Each published track is handled just after the player publishes it, as it was then.
    connect(&m_rep, &Reproductor::actualChanged, this, [this] {
        const std::optional<Tema> tema = m_rep.actual();
        QMetaObject::invokeMethod(this, [this, tema] { alCambiarTema(tema); }, Qt::QueuedConnection);
    });
}

CuadroVideo::~CuadroVideo()
{
    delete m_ventana;
}

bool CuadroVideo::hayVideo() const
{
    return m_rep.actual() && m_rep.actual()->esVideo;
}

// With video A closed by the user, a new report of A keeps it closed. If song B plays in between,
// m_ultimo holds B's key, so A counts as new and shows again.
void CuadroVideo::alCambiarTema(const std::optional<Tema>& tema)
{
    // A new video always shows, even after the previous one was closed; the same one again does not.
    if (tema && tema->esVideo && (!m_ultimo || *m_ultimo != tema->clave()))
        setOculto(false);
    m_ultimo = tema ? std::optional<QString>(tema->clave()) : std::nullopt;
    if (!tema || !tema->esVideo)
        salir();
}

void CuadroVideo::setPanel(QWidget* panel)
{
    m_panel = panel;
}

QWidget* CuadroVideo::principal() const
{
    return m_panel ? m_panel->window() : nullptr;
}

void CuadroVideo::entrar()
{
    if (!hayVideo() || m_completa)
        return;
    // Cleared first, so leaving full screen later brings back the panel and not the corner
    // picture.
    setMinimizado(false);

    QScreen* pantalla = nullptr;
    if (QWidget* w = principal(); w && w->screen())
        pantalla = w->screen();
    if (!pantalla)
        pantalla = QGuiApplication::primaryScreen();
    if (!pantalla && !QGuiApplication::screens().isEmpty())
        pantalla = QGuiApplication::screens().first();
    const QRect marco = pantalla ? pantalla->geometry() : QRect(0, 0, 1280, 800);

    auto* ventana = new VentanaVideoCompleta(*this);
    if (pantalla)
        ventana->setScreen(pantalla);
    auto* capa = new QVBoxLayout(ventana);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(new VistaVideoCompleta(m_rep, *this, ventana));
    ventana->setGeometry(marco);
    // Stored before setCompleta, whose signals may lead a listener to ask for ventana().
    m_ventana = ventana;
    setCompleta(true);
    // Full screen asks the window manager to cover the panels as well; the geometry above already
    // places it on the chosen screen.
    ventana->showFullScreen();
    ventana->raise();
    ventana->activateWindow();
    anotar(QStringLiteral("Video: pantalla completa"));
    // Starts the first hide count. It must follow setCompleta(true), because tocar starts no wait
    // outside full screen.
    tocar();
}

void CuadroVideo::salir()
{
    if (!m_completa)
        return;
    // A wait still running no longer matches the count, so it cannot hide the controls of a later
    // full-screen session.
    ++m_cuenta;
    setCompleta(false);
    setFranjaVisible(true);
    // m_ventana is cleared before close(), so the window's closeEvent no longer recognises itself
    // as the open one and does not call back here. The deletion is deferred because this call may
    // come from the window's own key or close handler, which still uses the object afterwards.
    if (QWidget* v = m_ventana) {
        m_ventana = nullptr;
        v->unsetCursor();
        v->hide();
        v->close();
        v->deleteLater();
    }
    if (QWidget* w = principal()) {
        w->raise();
        w->activateWindow();
    }
}

void CuadroVideo::alternarCompleta()
{
    if (m_completa)
        salir();
    else
        entrar();
}

void CuadroVideo::minimizar()
{
    // entrar cleared m_minimizado, so from full screen the toggle below ends in the corner
    // picture.
    if (m_completa)
        salir();
    setMinimizado(!m_minimizado);
}

void CuadroVideo::cerrar()
{
    salir();
    setOculto(true);
    anotar(QStringLiteral("Video: cuadro cerrado, la música sigue"));
}

void CuadroVideo::mostrar()
{
    setOculto(false);
}

void CuadroVideo::tocar()
{
    if (!m_franjaVisible)
        setFranjaVisible(true);
    if (m_ventana)
        m_ventana->unsetCursor();
    // With the default 3 s, movements at 0 s and 2 s start two waits. The first ends at 3 s with
    // an old number and does nothing; the second ends at 5 s and hides the controls.
    ++m_cuenta;
    if (!m_completa)
        return;
    ocultarFranjaLuego(m_cuenta);
}

// The count runs on the program's clock.
QCoro::Task<> CuadroVideo::ocultarFranjaLuego(quint64 cuenta)
{
    // The controller may be destroyed while the wait is suspended, so yo has to be tested before
    // any member is read.
    QPointer<CuadroVideo> yo(this);
    const bool cumplida = co_await Reloj::actual().esperar(esperaFranja);
    if (!cumplida || !yo || cuenta != m_cuenta || !m_completa)
        co_return;
    setFranjaVisible(false);
    // Shown again by the next movement, which counts as activity.
    if (m_ventana)
        m_ventana->setCursor(Qt::BlankCursor);
}

void CuadroVideo::setMinimizado(bool v)
{
    if (v == m_minimizado)
        return;
    // Stored before the signals, so listeners already read the new value; the other setters keep
    // the same order.
    m_minimizado = v;
    Q_EMIT minimizadoChanged();
    Q_EMIT cambio();
}

void CuadroVideo::setCompleta(bool v)
{
    if (v == m_completa)
        return;
    m_completa = v;
    Q_EMIT completaChanged();
    Q_EMIT cambio();
}

void CuadroVideo::setFranjaVisible(bool v)
{
    if (v == m_franjaVisible)
        return;
    m_franjaVisible = v;
    Q_EMIT franjaVisibleChanged();
    Q_EMIT cambio();
}

void CuadroVideo::setOculto(bool v)
{
    if (v == m_oculto)
        return;
    m_oculto = v;
    Q_EMIT ocultoChanged();
    Q_EMIT cambio();
}

VentanaVideoCompleta::VentanaVideoCompleta(CuadroVideo& cv, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_cv(cv)
{
    setObjectName(QStringLiteral("ventanaVideoCompleta"));
    // salir deletes the window itself, so closing must not do it as well.
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

void VentanaVideoCompleta::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape)
        m_cv.salir();
    else
        m_cv.tocar();
    QWidget::keyPressEvent(evento);
}

void VentanaVideoCompleta::closeEvent(QCloseEvent* evento)
{
    // The window manager closed it: the controller must not believe it still open.
    if (m_cv.ventana() == this)
        m_cv.salir();
    QWidget::closeEvent(evento);
}
