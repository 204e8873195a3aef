/*
 * Runs two walkthrough phases as coroutines: each changes or refreshes a model, waits through the
 * guion, then logs what the model holds and takes pictures. The text of the log lines comes from
 * free functions that build it from their arguments alone. poner() registers the phases as lambdas
 * holding this object, so it must still exist when one is started. After a wait, a phase goes on
 * to its members only if the wait was fulfilled and the object is still there.
 */
#include "walkthroughs/guionapp_edicion.h"

#include "app/navegacion.h"
#include "app/producto.h"
#include "app/vistas/pieusuario.h"
#include "base/reloj.h"
#include "records/seccion.h"
#include "services/medidor.h"
#include "walkthroughs/guion.h"
#include "walkthroughs/guionapp.h"
#include "walkthroughs/textoswift.h"

#include <QDateTime>
#include <QPointer>

#include <memory>

namespace {

const QString kPuntoEdicion = QStringLiteral(" \u00B7 ");
const QString kRotuloVentana = QStringLiteral("de la ventana");
// The footer as wide as the sidebar shows it.
constexpr int kAnchoPieEdicion = 240;

} // namespace

namespace lineasEdicion {

QString producto(const Edicion& edicion, const std::optional<Seccion>& seccion)
{
    return QStringLiteral("producto ") + edicion.actual + kPuntoEdicion + QStringLiteral("nombre ") + edicion.nombre + kPuntoEdicion
           + QStringLiteral("abre en ") + textoSwift::seccion(seccion);
}

QString flecha(const QString& pedida, const std::optional<Seccion>& seccion)
{
    return pedida + QStringLiteral(" \u2192 ") + textoSwift::seccion(seccion);
}

QString medidor(const Medidor& m, const QDateTime& ahora)
{
    // QString::number writes bare digits with no group separators, whatever the locale: 1500 reads
    // "1500".
    const auto n = [](qint64 v) { return QString::number(v); };
    return QStringLiteral("medidor listo ") + textoSwift::si(m.listo()) + kPuntoEdicion + QStringLiteral("con límite ")
           + n(m.conLimite()) + QStringLiteral(" de ") + n(m.tope()) + kPuntoEdicion + QStringLiteral("sin límite ")
           + n(m.sinLimite()) + kPuntoEdicion + QStringLiteral("pase ") + n(m.paseUsadas()) + QStringLiteral(" de ")
           + n(m.paseTope()) + kPuntoEdicion + QStringLiteral("se reinicia en ") + m.faltaParaReinicio(ahora);
}

} // namespace lineasEdicion

FasesEdicion::FasesEdicion(Guion& guion, GuionApp& app, Navegacion& navegacion, Medidor& medidor, QObject* parent)
    : QObject(parent), m_guion(guion), m_app(app), m_navegacion(navegacion), m_medidor(medidor)
{
}

FasesEdicion::~FasesEdicion() = default;

void FasesEdicion::poner()
{
    m_app.ponerFase(QStringLiteral("ostrial"), [this] { return ostrial(); });
    m_app.ponerFase(QStringLiteral("medidor"), [this] { return medidor(); });
}

QCoro::Task<bool> FasesEdicion::ostrial()
{
    // Lives in the coroutine's own frame, so it can still be asked after a wait during which the
    // object was destroyed; the members could not.
    QPointer<FasesEdicion> yo(this);
    m_guion.log(lineasEdicion::producto(Producto::edicion(), m_navegacion.seccion()));
    struct Paso
    {
        Seccion::Caso caso;
        const char* nombre;
    };
    static constexpr Paso kPasos[] = {
        {Seccion::Caso::inicio, "Inicio"}, {Seccion::Caso::buscar, "Buscar"}, {Seccion::Caso::karaoke, "Karaoke"}};
    for (const Paso& paso : kPasos) {
        m_navegacion.setSeccion(Seccion::de(paso.caso));
        // The value is read after the wait: an edition's refusal puts the section back by then.
        QCoro::Task<bool> espera = m_guion.esperar(0.5);
        const bool cumplida = co_await std::move(espera);
        // Checked before the log line because m_guion is reached through this object.
        if (!cumplida || !yo)
            co_return false;
        m_guion.log(lineasEdicion::flecha(QString::fromUtf8(paso.nombre), m_navegacion.seccion()));
    }
    // Left selected on purpose at the end: the three seconds let the window settle on this section
    // before its picture is taken.
    m_navegacion.setSeccion(Seccion::de(Seccion::Caso::miVirtualDJ));
    QCoro::Task<bool> espera = m_guion.esperar(3.0);
    const bool cumplida = co_await std::move(espera);
    if (!cumplida || !yo)
        co_return false;
    m_guion.fotoVentana(QStringLiteral("ostrial-ventana"), kRotuloVentana);
    co_return true;
}

QCoro::Task<bool> FasesEdicion::medidor()
{
    QPointer<FasesEdicion> yo(this);
    // Asked for before the wait, so the reply has three seconds to reach the counters logged
    // below.
    m_medidor.refrescar();
    // A reply later than the wait is not waited for: the line shows what the meter has by then.
    QCoro::Task<bool> espera = m_guion.esperar(3.0);
    const bool cumplida = co_await std::move(espera);
    if (!cumplida || !yo)
        co_return false;
    // The time is read after the wait, so the time left until the reset matches the counters on
    // the same line.
    m_guion.log(lineasEdicion::medidor(m_medidor, Reloj::actual().ahora()));
    // A footer of its own: the sidebar's one stays as the member left it.
    m_guion.foto(QStringLiteral("medidor-pie"), std::make_unique<PieUsuario>(), kAnchoPieEdicion);
    m_guion.fotoVentana(QStringLiteral("medidor-ventana"), kRotuloVentana);
    // Reached only when the wait was fulfilled, so a log without this line means the phase was cut
    // short.
    m_guion.log(QStringLiteral("fin medidor"));
    co_return true;
}
