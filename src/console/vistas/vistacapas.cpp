/*
 * Runs a subclass's hooks from two sources, the frame ticker and Qt's own events. Whichever comes
 * first builds the pieces through armarUnaVez(), so the later hooks can count on them. Showing the
 * view registers it with the ticker; hiding or destroying it takes it out again. A tick sets the
 * frame's length just for its own actualizar() and puts it back to 0 afterwards.
 */
#include "console/vistas/vistacapas.h"

#include <QEvent>
#include <QPainter>
#include <QWindow>

#include <algorithm>

VistaCapas::VistaCapas(VivoVDJ& vivo, Latido& latido, QWidget* parent)
    : QWidget(parent), m_vivo(vivo), m_latido(&latido)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

VistaCapas::~VistaCapas()
{
    // The QPointer reads null here if the ticker was destroyed before the view.
    if (m_latido)
        m_latido->quitar(this);
}

void VistaCapas::armarUnaVez()
{
    if (m_armada)
        return;
    // Not from the constructor: the subclass's own is not running yet there.
    m_armada = true;
    armar();
}

void VistaCapas::refrescar()
{
    armarUnaVez();
    m_dt = 0;
    actualizar();
}

void VistaCapas::latir(double ahora, quint64 version)
{
    armarUnaVez();
    // At most 0.1 s: after a stall a smoothed value moves one bounded step.
    m_dt = m_ultimoCuadro > 0 ? std::min(std::max(ahora - m_ultimoCuadro, 0.0), 0.1) : 1.0 / 60.0;
    m_ultimoCuadro = ahora;
    m_vistaVersion = version;
    actualizar();
    m_dt = 0;
}

bool VistaCapas::aLaVista() const
{
    if (!isVisible())
        return false;
    const QWidget* ventana = window();
    if (!ventana->isVisible() || ventana->isMinimized() || ventana->windowOpacity() <= 0)
        return false;
    // A top-level widget has no QWindow until its native window is created, so null counts as not
    // on screen.
    const QWindow* w = ventana->windowHandle();
    return w && w->isExposed();
}

void VistaCapas::paintEvent(QPaintEvent*)
{
    armarUnaVez();
    ++m_pintadas;
    QPainter p(this);
    pintar(p);
}

void VistaCapas::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    armarUnaVez();
    m_dt = 0;
    colocar();
    actualizar();
}

void VistaCapas::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    armarUnaVez();
    colores();
    if (m_latido)
        m_latido->registrar(this);
}

void VistaCapas::hideEvent(QHideEvent* evento)
{
    QWidget::hideEvent(evento);
    // With 0 here the first tick after showing again counts as 1/60 s; the hidden time would
    // otherwise pass as a full 0.1 s step.
    m_ultimoCuadro = 0;
    if (m_latido)
        m_latido->quitar(this);
}

bool VistaCapas::event(QEvent* evento)
{
    const bool hecho = QWidget::event(evento);
    // Another screen may have another pixel ratio.
    if (evento->type() == QEvent::ScreenChangeInternal)
        refrescar();
    return hecho;
}

void VistaCapas::changeEvent(QEvent* evento)
{
    QWidget::changeEvent(evento);
    if (evento->type() == QEvent::PaletteChange || evento->type() == QEvent::StyleChange) {
        armarUnaVez();
        colores();
        refrescar();
    }
}
