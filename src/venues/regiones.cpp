/*
 * Asks the service, through Cuenta, for the list of countries and for the zones, towns and
 * currency of a place, and holds a fixed list of Puerto Rico's municipalities. Both requests go to
 * the same route and differ only in the fields sent. cargarPaises keeps its result in two lists,
 * frequent countries and the rest, which nombre searches; geo keeps nothing and hands its result
 * to the caller.
 */
#include "venues/regiones.h"

#include "app/cuenta.h"
#include "app/servicio.h"
#include "base/json.h"
#include "base/programa.h"

#include <QJsonArray>
#include <QPointer>
#include <QSet>

Regiones& Regiones::shared()
{
    return Programa::de<Regiones>();
}

Regiones::Regiones(Cuenta& cuenta, QObject* parent) : QObject(parent), m_cuenta(cuenta) {}

Regiones::~Regiones() = default;

QCoro::Task<> Regiones::cargarPaises()
{
    // A call made while another load is under way returns at once, without waiting for that load
    // to finish.
    if (!m_paises.isEmpty() || m_cargando)
        co_return;
    m_cargando = true;
    // The object may be destroyed while the reply is awaited, so no member may be touched after
    // the wait until this pointer is checked.
    QPointer<Regiones> yo(this);
    Campos campos;
    campos.append({QStringLiteral("paises"), QStringLiteral("1")});
    const Cuenta::Resultado r = co_await m_cuenta.post(QString::fromLatin1(kRuta), campos);
    if (!yo)
        co_return;
    // Cleared before the reply is judged, so a failed load leaves the way open for another try.
    m_cargando = false;
    if (r.estado != 200 || !r.legible)
        co_return;

    QList<PaisGeo> todos;
    // A malformed entry is skipped alone; the rest of the list stays.
    for (const QJsonValue& v : r.respuesta.value(QStringLiteral("paises")).toArray()) {
        const QJsonObject o = v.toObject();
        const auto iso = json::texto(o, QStringLiteral("iso"));
        const auto nombre = json::texto(o, QStringLiteral("nombre"));
        if (iso && nombre)
            todos.append({*iso, *nombre});
    }
    const QJsonValue fv = r.respuesta.value(QStringLiteral("frecuentes"));
    QStringList codigos;
    for (const QJsonValue& v : fv.toArray()) {
        if (v.isString())
            codigos << v.toString();
    }
    QList<PaisGeo> frecuentes;
    // The frequent countries follow the order of the codes, not that of the full list, and a code
    // without a country is dropped. With PR, US and MX listed and US, PR frequent, this gives US,
    // PR and leaves MX for the rest.
    for (const QString& c : std::as_const(codigos)) {
        for (const PaisGeo& p : std::as_const(todos)) {
            if (p.iso == c) {
                frecuentes.append(p);
                break;
            }
        }
    }
    const QSet<QString> esFrecuente(codigos.cbegin(), codigos.cend());
    QList<PaisGeo> resto;
    for (const PaisGeo& p : std::as_const(todos)) {
        if (!esFrecuente.contains(p.iso))
            resto.append(p);
    }
    // When frecuentesChanged goes out, `m_paises` still has its old content; whoever needs both
    // lists has to wait for paisesChanged.
    m_frecuentes = frecuentes;
    Q_EMIT frecuentesChanged();
    m_paises = resto;
    Q_EMIT paisesChanged();
}

// Both lists are searched because a frequent country is not in the other one. Before the countries
// load, or for an unknown code, the code itself comes back.
QString Regiones::nombre(const QString& iso) const
{
    for (const PaisGeo& p : m_frecuentes) {
        if (p.iso == iso)
            return p.nombre;
    }
    for (const PaisGeo& p : m_paises) {
        if (p.iso == iso)
            return p.nombre;
    }
    return iso;
}

// The parameters are taken by value so that the coroutine holds its own copies; references could
// outlive the caller's texts across the wait.
QCoro::Task<std::optional<Regiones::Geo>> Regiones::geo(QString pais, QString lat, QString lng)
{
    Campos campos;
    campos.append({QStringLiteral("pais"), pais});
    campos.append({QStringLiteral("lat"), lat});
    campos.append({QStringLiteral("lng"), lng});
    const Cuenta::Resultado r = co_await m_cuenta.post(QString::fromLatin1(kRuta), campos);
    // A failed request gives nothing, which the caller can tell from a place that simply has no
    // zones.
    if (r.estado != 200 || !r.legible)
        co_return std::nullopt;
    Geo g;
    for (const QJsonValue& v : r.respuesta.value(QStringLiteral("zonas")).toArray()) {
        const QJsonObject o = v.toObject();
        // A zone needs an id; one without a name shows its id instead.
        const auto id = json::texto(o, QStringLiteral("id"));
        if (!id)
            continue;
        g.zonas.append({*id, json::texto(o, QStringLiteral("nombre")).value_or(*id)});
    }
    g.sugerida = json::texto(r.respuesta, QStringLiteral("sugerida")).value_or(QString());
    g.moneda = json::texto(r.respuesta, QStringLiteral("moneda")).value_or(QStringLiteral("USD"));
    g.ciudades = json::textos(r.respuesta.value(QStringLiteral("ciudades")));
    co_return g;
}

const QStringList& municipiosPR()
{
    // Split once, on the first call, and then kept, so the returned reference stays valid between
    // calls.
    static const QStringList lista = QString::fromUtf8(
        "Adjuntas|Aguada|Aguadilla|Aguas Buenas|Aibonito|Añasco|Arecibo|Arroyo|Barceloneta|Barranquitas|Bayamón|"
        "Cabo Rojo|Caguas|Camuy|Canóvanas|Carolina|Cataño|Cayey|Ceiba|Ciales|Cidra|Coamo|Comerío|Corozal|Culebra|"
        "Dorado|Fajardo|Florida|Guánica|Guayama|Guayanilla|Guaynabo|Gurabo|Hatillo|Hormigueros|Humacao|Isabela|"
        "Jayuya|Juana Díaz|Juncos|Lajas|Lares|Las Marías|Las Piedras|Loíza|Luquillo|Manatí|Maricao|Maunabo|"
        "Mayagüez|Moca|Morovis|Naguabo|Naranjito|Orocovis|Patillas|Peñuelas|Ponce|Quebradillas|Rincón|Río Grande|"
        "Sabana Grande|Salinas|San Germán|San Juan|San Lorenzo|San Sebastián|Santa Isabel|Toa Alta|Toa Baja|"
        "Trujillo Alto|Utuado|Vega Alta|Vega Baja|Vieques|Villalba|Yabucoa|Yauco")
                                         .split(u'|');
    return lista;
}
