/*
 * Takes the main window through hidden, minimised and visible states, and after each one waits for
 * a marker file before logging the program's windows again. The main window comes from a callback
 * and is then held in a guarded pointer, since it may be destroyed during a wait. The marker check
 * is replaceable, so the waits can be driven without real files. Every wait can end the phase with
 * false; a marker that never comes does not.
 */
#include "walkthroughs/guionapp_reabrir.h"

#include "app/servicio.h"
#include "walkthroughs/guion.h"
#include "walkthroughs/guionapp.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QWindow>

namespace {

constexpr int kComprobaciones = 60;

// A minimised QWindow still reports itself visible, so the state has to be checked as well.
bool aLaVista(const QWindow& w)
{
    return w.isVisible() && !(w.windowStates() & Qt::WindowMinimized);
}

// Gives up being the active program, as a click elsewhere would: the windows go behind the
// others and none is active.
void cederActivacion()
{
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        if (w->isVisible())
            w->lower();
    }
    QApplication::setActiveWindow(nullptr);
}

} // namespace

FaseReabrir::FaseReabrir(Guion& guion, Ventana ventana, Accion esconder, QObject* parent)
    : QObject(parent), m_guion(guion), m_ventana(std::move(ventana)), m_esconder(std::move(esconder)),
      m_existe([](const QString& ruta) { return QFileInfo::exists(ruta); })
{
}

FaseReabrir::~FaseReabrir() = default;

void FaseReabrir::poner(GuionApp& app)
{
    app.ponerFase(QStringLiteral("reabrir"), [this] { return correr(); });
}

// The main window counts whatever its type or frame. Others must be plain windows or dialogs with
// a frame, which leaves out popups, tooltips and tool windows.
bool FaseReabrir::cuenta(const QWindow& ventana, const QWindow* principal)
{
    if (&ventana == principal)
        return true;
    const Qt::WindowType tipo = ventana.type();
    return (tipo == Qt::Window || tipo == Qt::Dialog) && !(ventana.flags() & Qt::FramelessWindowHint);
}

QString FaseReabrir::vistas(const QList<QWindow*>& ventanas, const QWindow* principal)
{
    // Windows that count but are not shown are listed without adding to the number: a minimised
    // main window A beside a visible B gives "1 a la vista [A no min ←, B vis]".
    QStringList partes;
    int vis = 0;
    for (const QWindow* w : ventanas) {
        if (!w || !cuenta(*w, principal))
            continue;
        const bool visible = aLaVista(*w);
        vis += visible ? 1 : 0;
        QString parte = w->title().isEmpty() ? QStringLiteral("?") : w->title();
        parte += visible ? QStringLiteral(" vis") : QStringLiteral(" no");
        if (w->windowStates() & Qt::WindowMinimized)
            parte += QStringLiteral(" min");
        if (w == principal)
            parte += QStringLiteral(" \u2190");
        partes << parte;
    }
    return QString::number(vis) + QStringLiteral(" a la vista [") + partes.join(QStringLiteral(", ")) + u']';
}

QString FaseReabrir::vistas() const
{
    return vistas(QGuiApplication::topLevelWindows(), m_ventana());
}

QCoro::Task<bool> FaseReabrir::dock(int n)
{
    QPointer<FaseReabrir> yo(this);
    const QString marca = appSupport() + QStringLiteral("/dock") + QString::number(n);
    m_guion.log(QStringLiteral("esperando dock") + QString::number(n));
    for (int i = 0; i < kComprobaciones; ++i) {
        // Checked before the first wait, so a marker already present is noticed at once. Sixty
        // checks half a second apart give up after about 30 seconds, and the phase then goes on as
        // if it had come.
        if (m_existe(marca))
            break;
        QCoro::Task<bool> paso = m_guion.esperar(0.5);
        const bool cumplida = co_await std::move(paso);
        if (!cumplida || !yo)
            co_return false;
    }
    // Time for the running program to react to the second launch before its windows are logged.
    QCoro::Task<bool> despues = m_guion.esperar(2.0);
    const bool cumplida = co_await std::move(despues);
    co_return cumplida && yo;
}

QCoro::Task<bool> FaseReabrir::correr()
{
    QPointer<FaseReabrir> yo(this);
    // Nothing idles a program here: no activity needs holding.
    {
        QCoro::Task<bool> espera = m_guion.esperar(2.0);
        if (!co_await std::move(espera) || !yo)
            co_return false;
    }
    m_guion.log(QStringLiteral("al abrir: ") + vistas());
    // Without a main window there is nothing to hide or minimise; the phase ends as completed, not
    // as called off.
    QPointer<QWindow> principal = m_ventana();
    if (!principal) {
        m_guion.log(QStringLiteral("no hay ventana de la app"));
        co_return true;
    }
    // Done before hiding, with a pause in between, so the window is hidden while the program is no
    // longer the active one.
    cederActivacion();
    {
        QCoro::Task<bool> espera = m_guion.esperar(1.0);
        if (!co_await std::move(espera) || !yo)
            co_return false;
    }
    m_esconder();
    {
        QCoro::Task<bool> espera = m_guion.esperar(1.0);
        if (!co_await std::move(espera) || !yo)
            co_return false;
    }
    m_guion.log(QStringLiteral("escondida por el compañero: ") + vistas());
    {
        QCoro::Task<bool> espera = dock(1);
        if (!co_await std::move(espera) || !yo)
            co_return false;
    }
    m_guion.log(QStringLiteral("Dock con la ventana escondida \u2192 ") + vistas());

    // Closes the other listed windows that are showing, so the minimised state is tried with the
    // main window alone.
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        if (w != principal && aLaVista(*w) && cuenta(*w, principal))
            w->close();
    }
    // If the relaunch did not bring the window back it is shown here, so minimising starts from a
    // visible window either way.
    if (principal && !principal->isVisible()) {
        principal->show();
        principal->raise();
    }
    {
        QCoro::Task<bool> espera = m_guion.esperar(1.0);
        if (!co_await std::move(espera) || !yo)
            co_return false;
    }
    if (principal)
        principal->showMinimized();
    {
        QCoro::Task<bool> espera = m_guion.esperar(1.5);
        if (!co_await std::move(espera) || !yo)
            co_return false;
    }
    m_guion.log(QStringLiteral("minimizada: ") + vistas());
    {
        QCoro::Task<bool> espera = dock(2);
        if (!co_await std::move(espera) || !yo)
            co_return false;
    }
    m_guion.log(QStringLiteral("Dock con la ventana minimizada \u2192 ") + vistas());
    {
        // No state is changed before this one: it logs a relaunch with the windows as the previous
        // one left them.
        QCoro::Task<bool> espera = dock(3);
        if (!co_await std::move(espera) || !yo)
            co_return false;
    }
    m_guion.log(QStringLiteral("Dock con la ventana a la vista \u2192 ") + vistas());
    co_return true;
}
