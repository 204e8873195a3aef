// Applying one requests state of the service: the venue store first, then the page, the requests,
// the settings, the schedule and the tips, each published as it is set; then what is new is
// announced, at most one note per kind, the requests last so that theirs is the one seen.
#include "peticiones.h"

#include "app/avisos.h"
#include "app/idioma.h"
#include "base/json.h"
#include "requests/fecha.h"

#include <QJsonArray>

namespace {

// The service's lists, element by element: an element that is not an object costs that element
// alone, not the night's whole list.
template <typename R>
QList<R> leerLista(const QJsonValue& v)
{
    QList<R> r;
    if (!v.isArray())
        return r;
    const QJsonArray a = v.toArray();
    r.reserve(a.size());
    for (const QJsonValue& e : a) {
        if (!e.isObject())
            continue;
        if (auto leido = R::fromJson(e.toObject()))
            r.append(std::move(*leido));
    }
    return r;
}

template <typename R>
QSet<QString> idsDe(const QList<R>& lista)
{
    QSet<QString> ids;
    ids.reserve(lista.size());
    for (const R& r : lista)
        ids.insert(r.id);
    return ids;
}

} // namespace

void Peticiones::aplicarEstado(const QJsonObject& e)
{
    if (venues)
        venues->aplicar(e);

    poner(m_abierto, json::bandera(e.value(QLatin1String("abierto"))).value_or(false), &Peticiones::abiertoChanged);
    std::optional<QDateTime> hasta;
    if (const auto n = entero(e.value(QLatin1String("hasta"))); n && *n >= 1)
        hasta = fechaDeSegundos(*n);
    poner(m_hasta, hasta, &Peticiones::hastaChanged);
    if (const auto t = json::texto(e.value(QLatin1String("codigo"))))
        poner(m_codigo, *t, &Peticiones::codigoChanged);
    if (const auto t = json::texto(e.value(QLatin1String("url"))))
        poner(m_url, *t, &Peticiones::urlChanged);
    if (const auto t = json::texto(e.value(QLatin1String("corta"))))
        poner(m_corta, *t, &Peticiones::cortaChanged);
    if (const auto b = json::bandera(e.value(QLatin1String("karaoke_pausa"))))
        poner(m_karaokePausa, *b, &Peticiones::karaokePausaChanged);

    // The count goes with the signature it belongs to.
    if (const auto firma = json::texto(e.value(QLatin1String("disco_firma")))) {
        m_discoServidor = *firma;
        if (const auto n = entero(e.value(QLatin1String("disco_n"))))
            poner(m_discoN, *n, &Peticiones::discoNChanged);
    }

    QList<Peticion> lista = leerLista<Peticion>(e.value(QLatin1String("peticiones")));
    // Tracks found earlier stay with their requests.
    if (!m_pistas.isEmpty()) {
        for (Peticion& p : lista) {
            if (const auto it = m_pistas.constFind(p.id); it != m_pistas.cend())
                p.pista = *it;
        }
    }
    poner(m_lista, lista, &Peticiones::listaChanged);

    if (const QJsonValue c = e.value(QLatin1String("config")); c.isObject())
        poner(m_config, ConfigPeticiones::fromJson(c.toObject()), &Peticiones::configChanged);

    const bool eraLlena = m_horario.llena;
    if (const QJsonValue h = e.value(QLatin1String("horario")); h.isObject())
        poner(m_horario, HorarioNoche::fromJson(h.toObject()), &Peticiones::horarioChanged);
    if (!eraLlena && m_horario.llena && m_conocidas)
        m_avisos.setNota(L("🎤 La lista de karaoke se llenó por esta noche: ya no se aceptan más."));

    if (const auto b = json::bandera(e.value(QLatin1String("paypal_verificado"))))
        poner(m_paypalVerificado, *b, &Peticiones::paypalVerificadoChanged);
    if (const auto t = json::texto(e.value(QLatin1String("ath_tipo"))))
        poner(m_athTipo, *t, &Peticiones::athTipoChanged);
    const QJsonValue noche = e.value(QLatin1String("propinas_noche"));
    poner(m_propinasNoche, json::numero(noche).value_or(static_cast<double>(entero(noche).value_or(0))),
          &Peticiones::propinasNocheChanged);
    poner(m_athPendientes, entero(e.value(QLatin1String("ath_pendientes"))).value_or(0),
          &Peticiones::athPendientesChanged);
    if (const auto t = json::texto(e.value(QLatin1String("moneda"))))
        poner(m_moneda, *t, &Peticiones::monedaChanged);

    poner(m_propinas, leerLista<Propina>(e.value(QLatin1String("propinas"))), &Peticiones::propinasChanged);

    // One tip per state, the first new one, whatever its state.
    if (m_propinasConocidas) {
        for (const Propina& t : m_propinas) {
            if (m_propinasConocidas->contains(t.id))
                continue;
            const QString dinero = dolares(t.monto, t.moneda);
            if (t.esATH())
                m_avisos.setNota(L("💸 %@ dice que te envió %@ por ATH Móvil · ¿te llegó?", t.quien(), dinero));
            else
                m_avisos.setNota(L("💸 %@ te envió %@ por PayPal", t.quien(), dinero));
            break;
        }
    }
    m_propinasConocidas = idsDe(m_propinas);

    // Only requests still new count: one that arrives already queued or played is never announced.
    if (m_conocidas) {
        QList<const Peticion*> llegadas;
        for (const Peticion& p : m_lista) {
            if (p.nueva() && !m_conocidas->contains(p.id))
                llegadas.append(&p);
        }
        if (llegadas.size() == 1) {
            const Peticion& p = *llegadas.first();
            m_avisos.setNota(p.esKaraoke() ? L("🎤 Karaoke: «%@» · %@", p.tituloVisible(), p.quien())
                                           : L("🎤 Petición: «%@» · %@", p.tituloVisible(), p.quien()));
        } else if (llegadas.size() > 1) {
            m_avisos.setNota(L("🎤 %lld peticiones nuevas", static_cast<qint64>(llegadas.size())));
        }
    }
    m_conocidas = idsDe(m_lista);

    resolverPistas();
    predescargar();
    sincronizarDisco(false);
}
