/*
 * Keeps the member's download counters up to date from the service. Timer ticks and outside calls
 * all go through refrescar(), which lets a single request run; pedir() takes the reply and then
 * starts one more if calls came meanwhile. Signing out clears the counters and moves the session
 * number, so a reply still on its way is not taken.
 */
#include "services/medidor.h"

#include "app/cuenta.h"
#include "app/idioma.h"
#include "app/producto.h"
#include "base/json.h"
#include "base/programa.h"
#include "base/reloj.h"

#include <QPointer>

#include <algorithm>

Medidor& Medidor::shared()
{
    return Programa::de<Medidor>();
}

Medidor::Medidor(Cuenta& cuenta, bool ostrial, QObject* parent) : QObject(parent), m_cuenta(cuenta), m_ostrial(ostrial)
{
    connect(&m_cuenta, &Cuenta::dentroChanged, this, &Medidor::alCambiarSesion);
}

Medidor::Medidor(Cuenta& cuenta, QObject* parent) : Medidor(cuenta, Producto::esOstrial(), parent) {}

void Medidor::alCambiarSesion()
{
    if (m_cuenta.dentro())
        return;
    // The next member must never see the last one's counters, not even until the first reply.
    ++m_sesion;
    // Worked out before the reset, so that clearing counters already empty emits nothing.
    const bool habia = m_listo || m_sinLimite || m_conLimite || m_tope || m_paseUsadas || m_paseTope || m_reinicia;
    m_listo = false;
    m_sinLimite = m_conLimite = m_tope = m_paseUsadas = m_paseTope = 0;
    m_reinicia.reset();
    if (habia)
        Q_EMIT cambiado();
}

void Medidor::refrescar()
{
    if (m_ostrial || !m_cuenta.dentro())
        return;
    if (m_pidiendo) {
        m_otraVez = true;
        return;
    }
    m_pidiendo = true;
    pedir();
}

QCoro::Task<> Medidor::pedir()
{
    QPointer<Medidor> yo(this);
    // Kept to compare after the wait: if it was 3 and a sign-out made m_sesion 4, the reply is
    // dropped even when another member is already in.
    const quint64 sesion = m_sesion;
    const Cuenta::Resultado r = co_await m_cuenta.get(QStringLiteral("/vdj/hoy"));
    // Ended unanswered as the program quits: no second request starts.
    if (!yo || r.anulada)
        co_return;
    // Any other status keeps the last counters and their reset time.
    if (r.estado == 200 && sesion == m_sesion) {
        const QJsonObject& o = r.respuesta;
        m_sinLimite = entero(o.value(QLatin1String("sin_limite"))).value_or(0);
        m_conLimite = entero(o.value(QLatin1String("con_limite"))).value_or(0);
        m_tope = entero(o.value(QLatin1String("tope"))).value_or(0);
        m_paseUsadas = entero(o.value(QLatin1String("pase_usadas"))).value_or(0);
        m_paseTope = entero(o.value(QLatin1String("pase_tope"))).value_or(0);
        const auto segundos = entero(o.value(QLatin1String("reinicia_en")));
        // The reply gives the seconds left, so the moment is fixed by the clock on arrival: 7500
        // at 21:55 gives 00:00.
        m_reinicia = segundos ? std::optional(Reloj::actual().ahora().addSecs(*segundos)) : std::nullopt;
        m_listo = true;
        Q_EMIT cambiado();
    }
    // Reached after a failed or dropped reply too, or later calls would only set m_otraVez. It
    // must come before refrescar() below, which would otherwise find a request running.
    m_pidiendo = false;
    if (m_otraVez) {
        m_otraVez = false;
        refrescar();
    }
}

void Medidor::arrancar()
{
    refrescar();
    if (m_latiendo)
        return;
    // Never stopped: signed out or in the Ostrial edition its ticks ask for nothing.
    m_latiendo = true;
    latir();
}

QCoro::Task<> Medidor::latir()
{
    QPointer<Medidor> yo(this);
    // The wait comes first in each turn because arrancar() has just refreshed.
    for (;;) {
        const bool cumplida = co_await Reloj::actual().esperar(kCadaRefresco);
        if (!cumplida || !yo)
            co_return;
        yo->refrescar();
    }
}

QString Medidor::faltaParaReinicio(const QDateTime& ahora) const
{
    if (!m_reinicia)
        return QString();
    // Whole minutes, truncated toward zero.
    const qint64 minutos = std::max<qint64>(0, ahora.secsTo(*m_reinicia) / 60);
    if (minutos >= 60)
        return L("%lld h %lld min", minutos / 60, minutos % 60);
    return L("%lld min", minutos);
}
