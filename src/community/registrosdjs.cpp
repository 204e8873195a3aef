/*
 * Turns the JSON objects of the service's replies into plain records and filter lists. The
 * builders read their fields through the small typed readers in djs, where a missing or mistyped
 * value becomes an empty text, zero, false or no value, so one bad field does not stop the rest of
 * the record. The hashes at the end go with the records' defaulted equality and chain their steps
 * through the seed. No state is kept between calls.
 */
#include "community/registrosdjs.h"

#include "base/json.h"

#include <QHashFunctions>
#include <QJsonArray>

#include <algorithm>

namespace {

const QLatin1String kId("id");
const QLatin1String kNombre("nombre");
const QLatin1String kUrl("url");
const QLatin1String kOrdenImporta("orden_importa");
const QLatin1String kGuardadas("guardadas");
const QLatin1String kSeguidores("seguidores");
const QLatin1String kMegusta("megusta");

// The object under the key; an empty one when it is something else.
QJsonObject objeto(const QJsonObject& o, QLatin1String clave)
{
    return o.value(clave).toObject();
}

// Tracks only from a list made wholly of objects; a track that does not read is skipped.
std::optional<QList<Tema>> temasDe(const QJsonValue& v)
{
    if (!v.isArray())
        return std::nullopt;
    const QJsonArray lista = v.toArray();
    QList<Tema> temas;
    temas.reserve(lista.size());
    for (const QJsonValue& e : lista) {
        // A single non-object makes the whole list count as not loaded: an unreadable object
        // between two good ones leaves two tracks, but a number there gives no list.
        if (!e.isObject())
            return std::nullopt;
        if (auto t = Tema::fromJson(e.toObject()))
            temas.append(std::move(*t));
    }
    return temas;
}

// The presence flag goes into the hash with the text, so an absent value and a present empty one
// are fed in differently, as == tells them apart.
size_t hashOpcional(const std::optional<QString>& t, size_t semilla)
{
    return t ? qHashMulti(semilla, true, *t) : qHash(false, semilla);
}

// The order of the items counts, as it does when two lists are compared.
size_t hashLista(const QStringList& l, size_t semilla)
{
    return qHashRange(l.cbegin(), l.cend(), semilla);
}

} // namespace

namespace djs {

QString texto(const QJsonObject& o, QLatin1String clave)
{
    return json::texto(o, clave).value_or(QString());
}

qint64 entero(const QJsonObject& o, QLatin1String clave)
{
    // The leading :: is needed: inside djs the plain name finds this namespace's own readers and
    // hides the global one that takes a JSON value.
    return ::entero(o.value(clave)).value_or(0);
}

std::optional<bool> booleano(const QJsonValue& v)
{
    if (v.isBool())
        return v.toBool();
    // Only the exact numbers pass: 1 gives true and 0 gives false, while 2 or 0.5 falls through to
    // no value.
    if (v.isDouble() && (v.toDouble() == 1 || v.toDouble() == 0))
        return v.toDouble() == 1;
    return std::nullopt;
}

std::optional<QString> textoOpcional(const QJsonObject& o, QLatin1String clave)
{
    // A missing key, a value of another kind and an empty text all arrive here as an empty text,
    // so callers see one single "none".
    const QString t = texto(o, clave);
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

QStringList textos(const QJsonObject& o, QLatin1String clave)
{
    const QJsonValue v = o.value(clave);
    if (!v.isArray())
        return {};
    QStringList r;
    for (const QJsonValue& e : v.toArray()) {
        // One item of another kind discards those already read: ["a", 3] gives an empty list, not
        // ["a"].
        if (!e.isString())
            return {};
        r.append(e.toString());
    }
    return r;
}

bool antesPorPuntos(const QString& a, const QString& b)
{
    // Composing first makes "ñ" written as one code point equal to "n" plus a combining tilde.
    // UCS-4 then gives one number per code point, so surrogate pairs do not disturb the order.
    const QList<uint> x = a.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> y = b.normalized(QString::NormalizationForm_C).toUcs4();
    return std::lexicographical_compare(x.cbegin(), x.cend(), y.cbegin(), y.cend());
}

QList<GeneroDJ> generosDe(const QJsonObject& filtros)
{
    QList<GeneroDJ> r;
    for (const QJsonObject& g : json::objetos(filtros.value(QLatin1String("generos"))))
        r.append({texto(g, QLatin1String("clave")), texto(g, kNombre), entero(g, QLatin1String("n"))});
    return r;
}

QList<PaisDJ> paisesDe(const QJsonObject& filtros)
{
    const QJsonObject paises = objeto(filtros, QLatin1String("paises"));
    QList<PaisDJ> r;
    for (auto it = paises.constBegin(); it != paises.constEnd(); ++it) {
        // A value that is not an object reads as an empty one, so the country is still listed,
        // with no DJs and no regions.
        const QJsonObject p = it.value().toObject();
        PaisDJ pais;
        pais.iso = it.key();
        // The count under "djs" wins, and "n" is read only when that gives no number: {"n": 4}
        // gives 4, and neither key gives 0.
        pais.n = ::entero(p.value(QLatin1String("djs"))).value_or(::entero(p.value(QLatin1String("n"))).value_or(0));
        const QJsonObject regiones = objeto(p, QLatin1String("regiones"));
        // This iterator hides the outer list of the same name until the loop ends. A region whose
        // value is not a text shows its code as its name.
        for (auto r = regiones.constBegin(); r != regiones.constEnd(); ++r)
            pais.regiones.append({r.key(), r.value().isString() ? r.value().toString() : r.key()});
        std::stable_sort(pais.regiones.begin(), pais.regiones.end(),
                         [](const RegionDJ& a, const RegionDJ& b) { return antesPorPuntos(a.nombre, b.nombre); });
        r.append(std::move(pais));
    }
    // Stable, so countries with equal counts keep the object's key order: AR 3, CL 5, PE 3 becomes
    // CL, AR, PE.
    std::stable_sort(r.begin(), r.end(), [](const PaisDJ& a, const PaisDJ& b) { return a.n > b.n; });
    return r;
}

} // namespace djs

DJMini DJMini::desde(const QJsonObject& o)
{
    DJMini d;
    d.id = djs::entero(o, kId);
    d.slug = djs::texto(o, QLatin1String("slug"));
    d.url = djs::texto(o, kUrl);
    // Read without djs::texto, which would turn a missing name into an empty text and lose the
    // "DJ" default.
    d.nombre = json::texto(o, kNombre).value_or(QStringLiteral("DJ"));
    d.foto = djs::textoOpcional(o, QLatin1String("foto"));
    d.estilo = djs::texto(o, QLatin1String("estilo"));
    d.generos = djs::textos(o, QLatin1String("generos"));
    d.paisNombre = djs::texto(o, QLatin1String("pais_nombre"));
    d.region = djs::texto(o, QLatin1String("region"));
    d.origen = djs::texto(o, QLatin1String("origen"));
    d.destacado = djs::booleano(o, QLatin1String("destacado"));
    d.seguidores = djs::entero(o, kSeguidores);
    d.nPlaylists = djs::entero(o, QLatin1String("n_playlists"));
    d.loSigo = djs::booleano(o, QLatin1String("lo_sigo"));
    return d;
}

// With no origen, region "Cusco" and country "Perú" give "Cusco, Perú"; with the region empty,
// just "Perú", without a stray comma. With all three empty the result is empty.
QString DJMini::lugar() const
{
    if (!origen.isEmpty())
        return origen;
    QStringList partes;
    for (const QString* p : {&region, &paisNombre})
        if (!p->isEmpty())
            partes.append(*p);
    return partes.join(QStringLiteral(", "));
}

PlaylistDJ PlaylistDJ::desde(const QJsonObject& o)
{
    PlaylistDJ p;
    p.id = djs::entero(o, kId);
    p.nombre = djs::texto(o, kNombre);
    p.url = djs::texto(o, kUrl);
    p.ordenImporta = djs::booleano(o, kOrdenImporta);
    p.n = djs::entero(o, QLatin1String("n"));
    p.portadas = djs::textos(o, QLatin1String("portadas"));
    // When "dj" is missing this is an empty object, so the owner's fields below take their empty
    // values without a separate check.
    const QJsonObject dj = objeto(o, QLatin1String("dj"));
    p.djId = djs::entero(dj, kId);
    p.djSlug = djs::texto(dj, QLatin1String("slug"));
    p.djNombre = djs::texto(dj, kNombre);
    p.djFoto = djs::textoOpcional(dj, QLatin1String("foto"));
    p.guardadas = djs::entero(o, kGuardadas);
    p.seguidores = djs::entero(o, kSeguidores);
    p.megusta = djs::entero(o, kMegusta);
    p.laCopie = djs::booleano(o, QLatin1String("la_copie"));
    p.laSigo = djs::booleano(o, QLatin1String("la_sigo"));
    p.meGusta = djs::booleano(o, QLatin1String("me_gusta"));
    p.esMia = djs::booleano(o, QLatin1String("es_mia"));
    // A missing "temas" leaves this without a value, while [] gives a loaded, empty list.
    // EnOrden::tocarEnOrden does nothing in either case.
    p.temas = temasDe(o.value(QLatin1String("temas")));
    p.feed = djs::texto(o, QLatin1String("feed"));
    return p;
}

NocheDJ NocheDJ::desde(const QJsonObject& o)
{
    NocheDJ n;
    n.venue = djs::texto(o, QLatin1String("venue"));
    // The venue must be read before this line, which falls back on it: no "codigo", venue "Luna"
    // and ini 1200 give "Luna-1200".
    n.id = json::texto(o, QLatin1String("codigo")).value_or(n.venue) + u'-' + QString::number(djs::entero(o, QLatin1String("ini")));
    n.ciudad = djs::texto(o, QLatin1String("ciudad"));
    n.cuando = djs::texto(o, QLatin1String("cuando"));
    n.enVivo = djs::booleano(o, QLatin1String("en_vivo"));
    n.recordar = djs::texto(o, QLatin1String("recordar"));
    n.lugar = djs::texto(o, QLatin1String("lugar"));
    n.dj = djs::texto(objeto(o, QLatin1String("dj")), kNombre);
    return n;
}

MiCompartida MiCompartida::desde(const QJsonObject& o)
{
    MiCompartida m;
    m.id = djs::texto(o, kId);
    m.compartida = djs::booleano(o, QLatin1String("compartida"));
    m.ordenImporta = djs::booleano(o, kOrdenImporta);
    m.ocultaPorAdmin = djs::booleano(o, QLatin1String("oculta_por_admin"));
    m.url = djs::texto(o, kUrl);
    m.guardadas = djs::entero(o, kGuardadas);
    m.seguidores = djs::entero(o, kSeguidores);
    m.megusta = djs::entero(o, kMegusta);
    return m;
}

// Each step's result seeds the next, so the order of the steps is part of the hash. A new field
// enters the defaulted == by itself but has to be added here by hand, or records differing only in
// it would collide.
size_t qHash(const DJMini& d, size_t semilla)
{
    semilla = qHashMulti(semilla, d.id, d.slug, d.url, d.nombre);
    semilla = hashOpcional(d.foto, semilla);
    semilla = qHashMulti(semilla, d.estilo);
    semilla = hashLista(d.generos, semilla);
    return qHashMulti(semilla, d.paisNombre, d.region, d.origen, d.destacado, d.seguidores, d.nPlaylists, d.loSigo);
}

size_t qHash(const PlaylistDJ& p, size_t semilla)
{
    semilla = qHashMulti(semilla, p.id, p.nombre, p.url, p.ordenImporta, p.n);
    semilla = hashLista(p.portadas, semilla);
    semilla = qHashMulti(semilla, p.djId, p.djSlug, p.djNombre);
    semilla = hashOpcional(p.djFoto, semilla);
    semilla = qHashMulti(semilla, p.guardadas, p.seguidores, p.megusta, p.laCopie, p.laSigo, p.meGusta, p.esMia);
    // The flag seeds the range, so an empty track list and one that is not loaded hash from
    // different starting points.
    semilla = p.temas ? qHashRange(p.temas->cbegin(), p.temas->cend(), qHash(true, semilla)) : qHash(false, semilla);
    return qHashMulti(semilla, p.feed);
}

size_t qHash(const NocheDJ& n, size_t semilla)
{
    return qHashMulti(semilla, n.id, n.venue, n.ciudad, n.cuando, n.enVivo, n.recordar, n.lugar, n.dj);
}

size_t qHash(const MiCompartida& m, size_t semilla)
{
    return qHashMulti(semilla, m.id, m.compartida, m.ordenImporta, m.ocultaPorAdmin, m.url, m.guardadas, m.seguidores,
                      m.megusta);
}
