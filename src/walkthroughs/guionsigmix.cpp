/*
 * Runs one named phase per object and emits terminado when it ends. The phase "sigmix-pin" is
 * played here: it waits for the companion to be wide, logs the surroundings once and then samples
 * the window every second. Other names go to the m_secuencia hook if one is set. The remaining
 * functions are static and keep no state: they filter, score and format tracks, sets and rows for
 * the log lines.
 */
#include "walkthroughs/guionsigmix.h"

#include "app/producto.h"
#include "base/programa.h"
#include "companion/modo.h"
#include "companion/navegador/filadato.h"
#include "platform/procesos.h"
#include "platform/ventanas.h"
#include "sets/setsigmix.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/library/pistavdj.h"
#include "walkthroughs/guion.h"
#include "walkthroughs/textoswift.h"

#include <QPointer>
#include <QSet>
#include <QWindow>

namespace {

const QString kPunto = QStringLiteral(" \u00B7 ");

// The Mac's levels: a window kept over the others floats (3), any other is normal (0).
int nivelDe(const QWindow* w)
{
    // Three answers: -1 without a window, 3 when it stays on top, 0 otherwise.
    if (!w)
        return -1;
    return w->flags().testFlag(Qt::WindowStaysOnTopHint) ? 3 : 0;
}

QString tamano(const QRect& r)
{
    return QString::number(r.width()) + u'\u00D7' + QString::number(r.height());
}

} // namespace

GuionSigmix& GuionSigmix::shared()
{
    return Programa::de<GuionSigmix>();
}

GuionSigmix::GuionSigmix(Guion& guion, Modo& modo, plataforma::Procesos& procesos, QObject* parent)
    : QObject(parent), m_guion(guion), m_modo(modo), m_procesos(procesos)
{
}

GuionSigmix::~GuionSigmix() = default;

// Only the first call has an effect, whatever phase a later one names. The task is not awaited:
// the coroutine starts at once and carries on by itself, so terminado may be emitted before this
// returns and has to be connected beforehand.
void GuionSigmix::correr(const QString& fase)
{
    if (m_corrio)
        return;
    m_corrio = true;
    recorrer(fase);
}

// The name is taken by value because the coroutine outlives the caller's reference.
QCoro::Task<> GuionSigmix::recorrer(QString fase)
{
    QPointer<GuionSigmix> yo(this);
    if (fase == QStringLiteral("sigmix-pin"))
        co_await pin();
    else if (m_secuencia)
        co_await m_secuencia(fase);
    // Emitted for a phase that was cut short or not recognised too, so a listener is not left
    // waiting; only the object's destruction prevents it.
    if (yo)
        Q_EMIT terminado();
}

QCoro::Task<bool> GuionSigmix::pin()
{
    QPointer<GuionSigmix> yo(this);
    m_guion.log(QStringLiteral("== fase sigmix-pin") + kPunto + Producto::nombre());
    // Ends early once the companion is on and wide. After kEsperasAncho waits it goes on
    // regardless, and the line below records which of the two was missing.
    for (int esperas = 0; esperas < kEsperasAncho && !(m_modo.compa() && m_modo.ancho()); ++esperas) {
        if (!co_await m_guion.esperar(kEsperaAncho) || !yo)
            co_return false;
    }
    // The process and the window are asked of different sources, so the log can show VirtualDJ
    // running while its window is not found.
    const std::optional<qint64> pid = m_procesos.pid(PuenteVDJ::bundle);
    m_guion.log(QStringLiteral("compañero ") + textoSwift::si(m_modo.compa()) + QStringLiteral(" \u00B7 ancho ")
                + textoSwift::si(m_modo.ancho()) + QStringLiteral(" \u00B7 siempre encima ")
                + textoSwift::si(m_modo.encima()) + QStringLiteral(" \u00B7 VirtualDJ según el sistema: proceso ")
                + (pid ? QString::number(*pid) : QStringLiteral("no corre")));
    const std::optional<QRect> vdj = m_modo.ventanaVDJ();
    m_guion.log(QStringLiteral("ventana de VirtualDJ: ") + (vdj ? tamano(*vdj) : QStringLiteral("no la encuentra")));
    m_guion.log(muestra(0));
    // Sample 0 is already logged, and the last second writes "fin" instead of a sample, so there
    // are kMuestras samples in all: with 3 they would be t0, t1 and t2. The stop is by equality,
    // so kMuestras has to be at least 1.
    for (int t = 1;; ++t) {
        if (!co_await m_guion.esperar(1.0) || !yo)
            co_return false;
        if (t == kMuestras) {
            m_guion.log(QStringLiteral("fin"));
            co_return true;
        }
        m_guion.log(muestra(t));
    }
}

QString GuionSigmix::muestra(int t) const
{
    // Three states: "nil" means it could not be told, which is kept apart from a plain no.
    const std::optional<bool> aLaVista = m_modo.vdjALaVista();
    // Looked up afresh: the window may have gone since the last sample.
    QWindow* w = m_modo.ventana();
    const bool enPantalla = w && w->isVisible() && !(w->windowStates() & Qt::WindowMinimized);
    return u't' + QString::number(t) + QStringLiteral(": activa ")
           + textoSwift::si(plataforma::Ventanas::actual().appActiva()) + QStringLiteral(" \u00B7 VirtualDJ a la vista ")
           + (aLaVista ? textoSwift::si(*aLaVista) : QStringLiteral("nil")) + QStringLiteral(" \u00B7 ventana en pantalla ")
           + textoSwift::si(enPantalla) + QStringLiteral(" \u00B7 nivel ") + QString::number(nivelDe(w));
}

// An unknown tempo (0 or less) or an empty key becomes a dash so the columns stay in place, while
// an empty artist drops its part together with the separator.
QString GuionSigmix::linea(const PistaVDJ& p)
{
    QString r = u'E' + QString::number(p.energia) + kPunto
                + (p.bpm > 0 ? QString::number(textoSwift::redondear(p.bpm)) : QStringLiteral("\u2013"))
                + QStringLiteral(" BPM") + kPunto + (p.tono.isEmpty() ? QStringLiteral("\u2013") : Mezcla::camelot(p.tono))
                + kPunto + textoSwift::prefijo(p.titulo, 44);
    if (!p.artista.isEmpty())
        r += QStringLiteral(" \u2014 ") + textoSwift::prefijo(p.artista, 24);
    return r;
}

// Tracks are told apart by their exact path. The library's order is kept, and a set without tracks
// leaves every one of them in.
QList<PistaVDJ> GuionSigmix::candidatos(const QList<PistaVDJ>& pistas, const SetSigmix& set)
{
    QSet<QString> enSet;
    for (const PistaSet& p : set.pistas)
        enSet.insert(p.ruta);
    QList<PistaVDJ> r;
    for (const PistaVDJ& p : pistas) {
        if (!enSet.contains(p.ruta))
            r << p;
    }
    return r;
}

// Each track is scored as the one to follow `tras`, whose data is taken once outside the loop. The
// pairs keep the input's order; nothing is sorted here.
QList<std::pair<PistaVDJ, int>> GuionSigmix::puntuar(const QList<PistaVDJ>& pistas, const PistaSet& tras,
                                                     Movimiento movimiento)
{
    QList<std::pair<PistaVDJ, int>> r;
    const DatoMezcla antes = tras.dato();
    for (const PistaVDJ& p : pistas)
        r.append({p, Mezcla::encaje(antes, p.dato(), movimiento)});
    return r;
}

QStringList GuionSigmix::lineasPuntuadas(const QList<std::pair<PistaVDJ, int>>& puntuadas)
{
    QStringList r;
    for (const auto& [p, puntos] : puntuadas)
        r << QString::number(puntos) + QStringLiteral("% E") + QString::number(p.energia) + u' '
                 + textoSwift::prefijo(p.titulo, 22);
    return r;
}

// Keeps the texts that begin with a slash, that is, absolute paths; empty ones drop out as well.
QStringList GuionSigmix::rutas(const QStringList& textos)
{
    QStringList r;
    for (const QString& t : textos) {
        if (t.startsWith(u'/'))
            r << t;
    }
    return r;
}

QStringList GuionSigmix::movimientos(const QList<FilaDato>& filas, qint64 referencia)
{
    QStringList r;
    for (const FilaDato& f : filas) {
        // A row without a track, or whose track has no energy, counts as 0. With reference 5, an
        // energy of 7 gives "▲ sube 2" and a missing one "▼ baja 5".
        const qint64 e = f.tema ? f.tema->energia.value_or(0) : 0;
        QString texto;
        if (e > referencia)
            texto = QStringLiteral("\u25B2 sube ") + QString::number(e - referencia);
        else if (e == referencia)
            texto = QStringLiteral("= mantiene");
        else
            texto = QStringLiteral("\u25BC baja ") + QString::number(referencia - e);
        r << texto + kPunto + textoSwift::prefijo(f.titulo, 22);
    }
    return r;
}
