/*
 * Gives frames to the registered layer views from a single timer. registrar and quitar keep the
 * weak list of views and start or stop the timer through asegurar, which takes its pace from one
 * host view. tic then walks the list and calls latir on the views that need a frame. asegurar does
 * nothing while the timer runs, so quitar has to stop it before a new host can be chosen.
 */
#include "console/vistas/latido.h"

#include "base/programa.h"
#include "console/vistas/vistacapas.h"

#include <QScreen>

#include <algorithm>
#include <cmath>

Latido& Latido::shared()
{
    return Programa::de<Latido>();
}

Latido::Latido(VivoVDJ& vivo, QObject* parent) : QObject(parent), m_vivo(vivo)
{
    m_enlace.setTimerType(Qt::PreciseTimer);
    connect(&m_enlace, &QTimer::timeout, this, [this] {
        if (!m_manual)
            tic();
    });
}

Latido::~Latido() = default;

VistaCapas* Latido::anfitrion() const
{
    return m_anfitrion;
}

QList<VistaCapas*> Latido::vistas() const
{
    QList<VistaCapas*> r;
    for (const QPointer<VistaCapas>& v : m_vistas) {
        if (v)
            r.append(v);
    }
    return r;
}

void Latido::registrar(VistaCapas* vista)
{
    if (!vista)
        return;
    if (!m_vistas.contains(vista))
        m_vistas.append(vista);
    asegurar(vista);
}

void Latido::asegurar(VistaCapas* anfitrion)
{
    if (m_enlace.isActive())
        return;
    // The host's screen sets the pace, between 30 and 60 frames a second.
    const QScreen* pantalla = anfitrion->screen();
    // A 144 Hz screen is held to 60, and lround(16.67) gives 17 ms; with no screen or no valid
    // rate, 60 is assumed.
    const double hz = std::clamp(pantalla && pantalla->refreshRate() > 0 ? pantalla->refreshRate() : 60.0, 30.0, 60.0);
    m_enlace.setInterval(static_cast<int>(std::lround(1000.0 / hz)));
    m_enlace.start();
    m_anfitrion = anfitrion;
}

void Latido::quitar(VistaCapas* vista)
{
    m_vistas.removeAll(vista);
    // Destroyed views read as null and would keep the list from ever looking empty.
    m_vistas.removeAll(nullptr);
    if (vista != m_anfitrion && m_anfitrion && !m_vistas.isEmpty())
        return;
    m_enlace.stop();
    m_anfitrion = nullptr;
    for (const QPointer<VistaCapas>& v : std::as_const(m_vistas)) {
        if (v && v->isVisible()) {
            asegurar(v);
            return;
        }
    }
}

void Latido::tic()
{
    const double ahora = m_vivo.ahoraMedia();
    // A view may hide or die while another draws: work on a copy.
    const QList<QPointer<VistaCapas>> vistas = m_vistas;
    for (const QPointer<VistaCapas>& v : vistas) {
        if (!v)
            continue;
        if (!v->aLaVista()) {
            // Its next frame, whenever it is back, is one frame long, not the length of the pause.
            v->m_ultimoCuadro = 0;
            continue;
        }
        const quint64 version = v->vivo().version();
        // An idle view still notes the time, so its first frame after waking does not measure the
        // whole idle stretch.
        if (v->vivo().algunoSuena() || version != v->m_vistaVersion || v->m_animando)
            v->latir(ahora, version);
        else
            v->m_ultimoCuadro = ahora;
    }
}
