// Browsing the pool by group: the groups of a family and a filter's tracks grouped by song.
#include "catalogue/catalogo.h"

#include "app/cuenta.h"
#include "base/json.h"

#include <QJsonValue>

namespace {

// The form fields of a browse call: the filter's pairs with the call's own fields on top, so a
// filter that holds "tipo" or "orden" never overrides what the call asks for.
Campos camposCon(QMap<QString, QString> campos, const QList<QPair<QString, QString>>& encima)
{
    for (const auto& [nombre, valor] : encima)
        campos.insert(nombre, valor);
    Campos r;
    r.reserve(campos.size());
    for (auto it = campos.cbegin(); it != campos.cend(); ++it)
        r.append({it.key(), it.value()});
    return r;
}

// "video" and "hay_mas": true or 1 count; false, 0, the text "1" and anything else do not.
bool esUno(const QJsonValue& v)
{
    if (v.isBool())
        return v.toBool();
    return json::numero(v) == 1.0;
}

} // namespace

std::optional<Tema> Catalogo::temaDeApp(const QJsonObject& d)
{
    const auto id = json::descripcion(d.value(QStringLiteral("id")));
    if (!id || id->isEmpty())
        return std::nullopt;
    Tema t;
    t.id = *id;
    t.origen = Origen::pool;
    t.titulo = json::texto(d, QStringLiteral("title")).value_or(QString());
    t.artista = json::texto(d, QStringLiteral("artist")).value_or(QString());
    t.version = json::texto(d, QStringLiteral("remix")).value_or(QString());
    t.genero = json::texto(d, QStringLiteral("genre")).value_or(QString());
    // Truncated toward zero; a text or a number beyond 64 bits is no tempo.
    if (const QJsonValue bpm = d.value(QStringLiteral("bpm")); bpm.isDouble())
        t.bpm = entero(bpm).value_or(0);
    if (const auto portada = json::texto(d, QStringLiteral("cover")); portada && !portada->isEmpty())
        t.portada = portada;
    t.esVideo = esUno(d.value(QStringLiteral("video")));
    t.ext = json::texto(d, QStringLiteral("ext")).value_or(QStringLiteral("mp3"));
    t.duracion = json::numero(d, QStringLiteral("length")).value_or(0);
    return t;
}

QList<GrupoExplorar> Catalogo::gruposDe(const QJsonObject& respuesta)
{
    QList<GrupoExplorar> grupos;
    for (const QJsonObject& o : json::objetos(respuesta.value(QStringLiteral("lista")))) {
        // An empty id still names a group; null, a list or an object names none.
        const auto id = json::descripcion(o.value(QStringLiteral("id")));
        if (!id)
            continue;
        GrupoExplorar g;
        g.id = *id;
        g.nombre = json::texto(o, QStringLiteral("nombre")).value_or(*id);
        g.cuantos = json::enteroEstricto(o, QStringLiteral("cuantos")).value_or(0);
        g.nuevos = json::enteroEstricto(o, QStringLiteral("nuevos")).value_or(0);
        grupos.append(g);
    }
    return grupos;
}

Catalogo::PaginaAgrupada Catalogo::agrupadosDe(const QJsonObject& respuesta)
{
    PaginaAgrupada pagina;
    for (const QJsonObject& o : json::objetos(respuesta.value(QStringLiteral("temas")))) {
        auto cabeza = temaDeApp(o);
        // A karaoke song goes with all its versions; karaoke versions of a kept song stay.
        if (!cabeza || cabeza->esKaraoke())
            continue;
        Cancion c{std::move(*cabeza), {}};
        for (const QJsonObject& v : json::objetos(o.value(QStringLiteral("versiones")))) {
            if (auto version = temaDeApp(v))
                c.versiones.append(std::move(*version));
        }
        pagina.canciones.append(std::move(c));
    }
    pagina.hayMas = esUno(respuesta.value(QStringLiteral("hay_mas")));
    return pagina;
}

QCoro::Task<QList<GrupoExplorar>> Catalogo::explorar(QString tipo, QMap<QString, QString> dentro)
{
    const std::optional<QList<GrupoExplorar>> grupos = co_await explorarCarga(std::move(tipo), std::move(dentro));
    co_return grupos.value_or(QList<GrupoExplorar>{});
}

QCoro::Task<std::optional<QList<GrupoExplorar>>> Catalogo::explorarCarga(QString tipo, QMap<QString, QString> dentro)
{
    const Campos campos = camposCon(std::move(dentro), {{QStringLiteral("tipo"), tipo}});
    const Cuenta::Resultado r = co_await m_cuenta.post(QStringLiteral("/app/explorar"), campos);
    if (r.estado != 200)
        co_return std::nullopt;
    co_return gruposDe(r.respuesta);
}

QCoro::Task<Catalogo::PaginaAgrupada> Catalogo::temasAgrupados(
    Filtro f, QString orden, int pagina, QString medio, bool soloClean)
{
    const Campos campos = camposCon(f.campos,
        {{QStringLiteral("orden"), orden}, {QStringLiteral("pagina"), QString::number(pagina)},
            {QStringLiteral("agrupar"), QStringLiteral("1")}, {QStringLiteral("medio"), medio},
            // Always sent, empty when clean versions are not asked for.
            {QStringLiteral("clean"), soloClean ? QStringLiteral("1") : QString()}});
    const Cuenta::Resultado r = co_await m_cuenta.post(QStringLiteral("/app/temas"), campos);
    co_return agrupadosDe(r.respuesta);
}
