#include "companion/modo.h"

#include "app/claves.h"
#include "app/estadovecinos.h"
#include "app/navegacion.h"
#include "app/preferencias.h"
#include "base/anotar.h"
#include "base/programa.h"
#include "base/reloj.h"
#include "platform/atajoglobal.h"
#include "platform/procesos.h"
#include "platform/ventanas.h"
#include "player/reproductor.h"
#include "vdj/bridge/puentevdj.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QWindow>

#include <algorithm>
#include <memory>

using colocacion::Pantalla;

namespace {

const QString kTodo = QStringLiteral("todo");
const QString kLibre = QStringLiteral("libre");
// The look-through key: the Mac's Command-Shift-V.
constexpr QKeyCombination kTeclaMirar(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_V);

plataforma::Ventanas& ventanas()
{
    return plataforma::Ventanas::actual();
}

} // namespace

Modo& Modo::shared()
{
    return Programa::de<Modo>();
}

Modo::Modo(PuenteVDJ& puente, Reproductor& reproductor, Navegacion& nav, EstadoVecinos& estado, Preferencias& prefs,
           QObject* parent)
    : QObject(parent), m_puente(puente), m_reproductor(reproductor), m_nav(nav), m_estado(estado), m_prefs(prefs)
{
    // Changed from the deck strip, the compact column's pin or anywhere: the level follows at once.
    connect(&m_prefs.cambios(claves::companeroEncima), &CambioPreferencia::cambio, this, &Modo::aplicarNivel);
}

Modo::~Modo()
{
    if (m_atajo)
        plataforma::AtajoGlobal::actual().soltar();
}

bool Modo::encima() const
{
    return m_prefs.valor(claves::companeroEncima);
}

void Modo::setEncima(bool v)
{
    m_prefs.fijar(claves::companeroEncima, v);
}

QString Modo::tapar() const
{
    return m_prefs.valor(claves::companeroTapar);
}

void Modo::fijarVentana(QWindow* ventana)
{
    m_ventana = ventana;
}

void Modo::setCompa(bool v)
{
    if (v == m_compa)
        return;
    m_compa = v;
    m_estado.setCompa(v);
    Q_EMIT compaChanged();
}

void Modo::setAncho(bool v)
{
    if (v == m_ancho)
        return;
    m_ancho = v;
    Q_EMIT anchoChanged();
}

void Modo::setMirando(bool v)
{
    if (v == m_mirando)
        return;
    m_mirando = v;
    Q_EMIT mirandoChanged();
}

QList<Pantalla> Modo::pantallas()
{
    QList<Pantalla> lista;
    QScreen* primaria = QGuiApplication::primaryScreen();
    if (primaria)
        lista << Pantalla{primaria->geometry(), primaria->availableGeometry()};
    for (QScreen* s : QGuiApplication::screens()) {
        if (s != primaria)
            lista << Pantalla{s->geometry(), s->availableGeometry()};
    }
    return lista;
}

// --- Entering and leaving --------------------------------------------------------------------------

void Modo::entrar()
{
    if (m_compa)
        return;
    // Also while the window is still leaving full screen to enter; once it has left, entering goes
    // on even if its notice never came.
    if (m_esperandoNormal && m_ventana && m_ventana->windowStates().testFlag(Qt::WindowFullScreen))
        return;
    m_esperandoNormal = false;
    QWindow* w = m_ventana;
    if (!w && QGuiApplication::focusWindow() && QGuiApplication::focusWindow()->isVisible())
        w = QGuiApplication::focusWindow();
    if (!w) {
        for (QWindow* otra : QGuiApplication::topLevelWindows()) {
            // Only an ordinary window can become the main one (not a popup, tool tip or dialog).
            if (otra->isVisible() && otra->type() == Qt::Window) {
                w = otra;
                break;
            }
        }
    }
    if (!w)
        return;

    if (w->windowStates().testFlag(Qt::WindowFullScreen)) {
        // A window in full screen covers everything: it leaves full screen first, and companion
        // mode begins once it has.
        m_eraPantallaCompleta = true;
        m_esperandoNormal = true;
        m_ventana = w;
        auto conexion = std::make_shared<QMetaObject::Connection>();
        *conexion = connect(w, &QWindow::windowStateChanged, this, [this, conexion, w](Qt::WindowState estado) {
            if (estado == Qt::WindowFullScreen)
                return;
            disconnect(*conexion);
            QPointer<QWindow> ventana(w);
            QMetaObject::invokeMethod(this, [this, ventana] {
                if (!ventana || !m_esperandoNormal)
                    return;
                m_esperandoNormal = false;
                m_ventana = ventana;
                entrar();
            }, Qt::QueuedConnection);
        });
        w->showNormal();
        return;
    }

    m_ventana = w;
    m_marco = w->frameGeometry();
    setCompa(true);
    anotar(QStringLiteral("Modo compañero: entrar"));
    // The wide companion's side panel opens on the requests the member was looking at.
    if (m_nav.seccion() && m_nav.seccion()->caso == Seccion::Caso::peticiones)
        m_prefs.fijar(claves::compaSide, QStringLiteral("Peticiones"));
    vigilar(*w);
    colocar(*w);
}

void Modo::salir()
{
    if (!m_compa || !m_ventana)
        return;
    QPointer<QWindow> w = m_ventana;
    setCompa(false);
    setAncho(false);
    aplicarNivel();
    anotar(QStringLiteral("Modo compañero: salir"));
    if (!w)
        return;
    soltarAncho(*w);
    if (m_marco) {
        m_colocando = true;
        const quint64 n = ++m_colocaciones;
        // A frame whose screen is gone (a projector unplugged) would leave the only window off
        // every screen: it comes back on the primary one.
        const QRect destino = colocacion::enAlgunaPantalla(*m_marco, pantallas());
        QMetaObject::invokeMethod(this, [this, w, destino, n] {
            if (w && ventanas().colocaVentanas())
                fijarMarco(*w, destino);
            if (n == m_colocaciones)
                m_colocando = false;
        }, Qt::QueuedConnection);
    }
    if (m_eraPantallaCompleta) {
        m_eraPantallaCompleta = false;
        volverAPantallaCompleta(w);
    }
}

void Modo::alternar()
{
    if (m_compa)
        salir();
    else
        entrar();
}

void Modo::recolocar()
{
    if (m_compa && m_ventana)
        colocar(*m_ventana);
}

void Modo::taparVDJ(const QString& modo)
{
    m_prefs.fijar(claves::companeroTapar, modo);
    if (m_compa && m_ventana)
        colocar(*m_ventana);
}

bool Modo::traerSiEscondida()
{
    if (!m_escondido || !m_ventana)
        return false;
    m_escondido = false;
    delante(*m_ventana);
    m_ventana->requestActivate();
    return true;
}

void Modo::esconderParaPrueba()
{
    if (!m_ventana)
        return;
    m_escondido = true;
    m_ventana->hide();
}

// --- Placing -----------------------------------------------------------------------------------------

void Modo::colocar(QWindow& w)
{
    setAncho(m_puente.abierto());
    QRect destino;
    if (m_ancho) {
        // The program's own player does not play over VirtualDJ.
        if (m_reproductor.sonando())
            m_reproductor.alternar();
        std::optional<QRect> libre;
        if (tapar() == kLibre)
            libre = colocacion::marcoLibre(m_prefs.valor(claves::companeroVDJMarco), pantallas());
        // "libre" without a usable frame covers the browser band.
        destino = libre ? *libre : marcoSobreVDJ(w, tapar() == kTodo, ventanaVDJ());
        if (!m_siguiendo)
            prepararAncho(w);
    } else {
        soltarAncho(w);
        destino = colocacion::columna(w.screen() ? w.screen()->availableGeometry() : w.frameGeometry());
    }
    m_colocando = true;
    const quint64 n = ++m_colocaciones;
    QPointer<QWindow> ventana(&w);
    QMetaObject::invokeMethod(this, [this, ventana, destino, n] {
        if (ventana && ventanas().colocaVentanas())
            fijarMarco(*ventana, destino);
        aplicarNivel();
        asentar(n);
    }, Qt::QueuedConnection);
}

QRect Modo::marcoSobreVDJ(QWindow& w, bool todo, const std::optional<QRect>& vdj)
{
    std::optional<Pantalla> propia;
    if (QScreen* s = w.screen())
        propia = Pantalla{s->geometry(), s->availableGeometry()};
    return colocacion::sobreVDJ(vdj, pantallas(), propia, w.frameGeometry(), todo);
}

void Modo::fijarMarco(QWindow& w, const QRect& marco)
{
    m_pedido = marco;
    // The frame is the outer one, decorations included.
    w.setGeometry(marco.marginsRemoved(w.frameMargins()));
}

void Modo::aplicarNivel()
{
    if (!m_ventana || !ventanas().colocaVentanas())
        return;
    // Through the window itself: the widget's own flags would make a new window and hide it.
    const bool arriba = m_compa && encima();
    if (m_ventana->flags().testFlag(Qt::WindowStaysOnTopHint) != arriba)
        m_ventana->setFlag(Qt::WindowStaysOnTopHint, arriba);
}

void Modo::delante(QWindow& w)
{
    mostrar(w);
    w.raise();
}

void Modo::mostrar(QWindow& w)
{
    w.show();
    // Shown again after its stay-on-top flag changed, the window has a new native window (Qt's
    // X11 platform makes one), which is on one desktop only: it is asked onto every one again.
    if (m_enTodos)
        ventanas().enTodosLosEscritorios(w, true);
}

QCoro::Task<> Modo::asentar(quint64 numero)
{
    QPointer<Modo> yo(this);
    const bool cumplida = co_await Reloj::actual().esperar(kAsentar);
    if (!cumplida)
        co_return;
    if (yo && yo->m_colocaciones == numero)
        yo->m_colocando = false;
}

QCoro::Task<> Modo::volverAPantallaCompleta(QPointer<QWindow> w)
{
    const bool cumplida = co_await Reloj::actual().esperar(kVolverPantallaCompleta);
    if (!cumplida)
        co_return;
    if (w && !w->windowStates().testFlag(Qt::WindowFullScreen))
        w->showFullScreen();
}

// --- Wide mode -------------------------------------------------------------------------------------

void Modo::prepararAncho(QWindow& w)
{
    // On every desktop, like VirtualDJ's window it follows there.
    ventanas().enTodosLosEscritorios(w, true);
    m_enTodos = true;
    m_siguiendo = ++m_vueltas;
    seguir(m_siguiendo);
    if (!m_atajo)
        registrarAtajo();
}

void Modo::soltarAncho(QWindow& w)
{
    m_siguiendo = 0;
    if (m_enTodos) {
        ventanas().enTodosLosEscritorios(w, false);
        m_enTodos = false;
    }
    if (m_escondido) {
        m_escondido = false;
        delante(w);
    }
    if (m_atajo) {
        plataforma::AtajoGlobal::actual().soltar();
        m_atajo = false;
    }
    if (m_mirando) {
        setMirando(false);
        verTransparente(w, false);
    }
}

QCoro::Task<> Modo::seguir(quint64 vuelta)
{
    QPointer<Modo> yo(this);
    for (;;) {
        const bool cumplida = co_await Reloj::actual().esperar(kTick);
        if (!cumplida)
            co_return;
        if (!yo || yo->m_siguiendo != vuelta)
            co_return;
        yo->tick();
    }
}

void Modo::tick()
{
    if (m_compa && m_ancho && !m_mirando && m_ventana) {
        if (const std::optional<bool> vista = vdjALaVista()) {
            QWindow& w = *m_ventana;
            const bool activa = ventanas().appActiva();
            if (*vista) {
                if (m_escondido) {
                    m_escondido = false;
                    delante(w);
                }
            } else if (!m_escondido) {
                // While the member works in the companion it stays; once they go elsewhere it goes
                // away with VirtualDJ.
                if (!activa) {
                    m_escondido = true;
                    w.hide();
                }
            } else if (activa) {
                // The member came back to the program.
                m_escondido = false;
                delante(w);
            }
        }
    }
    seguirVDJ();
}

void Modo::seguirVDJ()
{
    if (!m_compa || !m_ancho || tapar() == kLibre || m_colocando || !m_ventana || !ventanas().colocaVentanas())
        return;
    const std::optional<QRect> vdj = ventanaVDJ();
    if (!vdj)
        return;
    QWindow& w = *m_ventana;
    const QRect destino = marcoSobreVDJ(w, tapar() == kTodo, vdj);
    if (!colocacion::difiere(w.frameGeometry(), destino))
        return;
    m_colocando = true;
    const quint64 n = ++m_colocaciones;
    fijarMarco(w, destino);
    asentar(n);
}

void Modo::vigilar(QWindow& w)
{
    if (m_vigilada == &w)
        return;
    m_vigilada = &w;
    // One look per burst: a move reports x and y apart.
    const auto movida = [this] {
        if (std::exchange(m_moviendose, true))
            return;
        QMetaObject::invokeMethod(this, &Modo::alMoverse, Qt::QueuedConnection);
    };
    connect(&w, &QWindow::xChanged, this, movida);
    connect(&w, &QWindow::yChanged, this, movida);
    connect(&w, &QWindow::widthChanged, this, movida);
    connect(&w, &QWindow::heightChanged, this, movida);
}

void Modo::alMoverse()
{
    m_moviendose = false;
    if (!m_compa || !m_ancho || m_colocando || !m_ventana)
        return;
    const QRect marco = m_ventana->frameGeometry();
    // A window manager may report this model's own move late: only a frame away from the one asked
    // for is the member's.
    if (m_pedido && !colocacion::difiere(marco, *m_pedido))
        return;
    if (tapar() != kLibre)
        m_prefs.fijar(claves::companeroTapar, kLibre);
    m_prefs.fijar(claves::companeroVDJMarco, colocacion::textoMarco(marco));
}

// --- Look-through ----------------------------------------------------------------------------------

void Modo::registrarAtajo()
{
    QPointer<Modo> yo(this);
    m_atajo = plataforma::AtajoGlobal::actual().tomar(kTeclaMirar, [yo] {
        if (yo)
            yo->alternarMirar();
    });
    if (!m_atajo)
        anotar(QStringLiteral("Modo compañero: Ctrl+Shift+V no se pudo tomar (otro programa lo usa o el sistema no "
                              "lo permite)"));
}

void Modo::mirar(bool on)
{
    if (!m_compa || !m_ancho || !m_ventana || on == m_mirando)
        return;
    // Only the key brings a see-through window back: without it, look-through stays off.
    if (on && !m_atajo)
        return;
    setMirando(on);
    verTransparente(*m_ventana, on);
    if (!on)
        delante(*m_ventana);
}

void Modo::alternarMirar()
{
    mirar(!m_mirando);
}

void Modo::verTransparente(QWindow& w, bool on)
{
    if (on) {
        if (ventanas().hayCompositor()) {
            w.setOpacity(0);
            w.setFlag(Qt::WindowTransparentForInput, true);
        } else {
            // Without a compositor the opacity changes nothing: the window goes away instead.
            m_ocultaParaMirar = true;
            w.hide();
        }
        return;
    }
    w.setOpacity(1);
    if (w.flags().testFlag(Qt::WindowTransparentForInput))
        w.setFlag(Qt::WindowTransparentForInput, false);
    if (std::exchange(m_ocultaParaMirar, false))
        mostrar(w);
}

// --- VirtualDJ's window ----------------------------------------------------------------------------

std::optional<qint64> Modo::pidVDJ(const QList<plataforma::VentanaListada>& lista)
{
    const QString& app = PuenteVDJ::bundle;
    if (m_pidVDJVisto > 0 && ventanas().deApp(m_pidVDJVisto, app))
        return m_pidVDJVisto;
    // Each process's names are read once per list, not once per window.
    QSet<qint64> vistos;
    std::optional<qint64> porNombre;
    for (const plataforma::VentanaListada& v : lista) {
        if (v.pid <= 0 || vistos.contains(v.pid))
            continue;
        vistos.insert(v.pid);
        if (ventanas().deApp(v.pid, app)) {
            m_pidVDJVisto = v.pid;
            return v.pid;
        }
        if (!porNombre && !v.dueno.isEmpty() && plataforma::Procesos::esDe(app, v.dueno))
            porNombre = v.pid;
    }
    return porNombre;
}

std::optional<QList<plataforma::VentanaListada>> Modo::listaConVDJ()
{
    if (!m_puente.abierto())
        return std::nullopt;
    return ventanas().lista();
}

std::optional<QRect> Modo::ventanaVDJ()
{
    const std::optional<QList<plataforma::VentanaListada>> lista = listaConVDJ();
    if (!lista)
        return std::nullopt;
    const std::optional<qint64> pid = pidVDJ(*lista);
    if (!pid)
        return std::nullopt;
    QList<colocacion::Candidata> candidatas;
    for (const plataforma::VentanaListada& v : *lista) {
        if (v.pid == *pid && v.capa == 0 && v.marco.width() >= colocacion::kAnchoVDJ
            && v.marco.height() >= colocacion::kAltoVDJ)
            candidatas << colocacion::Candidata{v.numero, v.marco, v.enPantalla};
    }
    const QList<Pantalla> ps = pantallas();
    const auto elegida = colocacion::elegirVentana(candidatas, ps.isEmpty() ? QRect() : ps.front().marco,
                                                   m_ultimaVentanaVDJ);
    if (!elegida)
        return std::nullopt;
    return elegida->marco;
}

std::optional<bool> Modo::vdjALaVista()
{
    const std::optional<QList<plataforma::VentanaListada>> lista = listaConVDJ();
    if (!lista)
        return std::nullopt;
    QList<plataforma::VentanaListada> enPantalla;
    std::copy_if(lista->begin(), lista->end(), std::back_inserter(enPantalla),
                 [](const plataforma::VentanaListada& v) { return v.enPantalla; });
    const std::optional<qint64> pid = pidVDJ(enPantalla);
    if (!pid)
        return false;
    return std::any_of(enPantalla.begin(), enPantalla.end(), [&](const plataforma::VentanaListada& v) {
        return v.pid == *pid && v.marco.width() >= colocacion::kAnchoVDJ && v.marco.height() >= colocacion::kAltoVDJ;
    });
}
