/*
 * Turns a playlist record into JSON and back for two partners, the local file and the service.
 * Reading the file is strict and one wrong key rejects the record, while reading the service's
 * answer needs only an id and fills the rest with empty values. Both ways share the same helpers,
 * so an unreadable track drops out alone and an unusable time becomes 0. The hash at the end
 * covers the same fields that equality compares.
 */
#include "miplaylist.h"

#include "base/json.h"
#include "base/reloj.h"

#include <QHashFunctions>
#include <QJsonArray>

#include <cmath>

namespace {

// 2^63: the first double past the range of a 64-bit whole number.
constexpr double kFuera = 9223372036854775808.0;

QJsonArray temasJson(const QList<Tema>& temas)
{
    QJsonArray a;
    for (const Tema& t : temas)
        a.append(t.toJson());
    return a;
}

// The tracks of an array; an entry that is not a readable track is left out and counted.
QList<Tema> temasDe(const QJsonArray& a, int& perdidos)
{
    // `perdidos` is added to, never reset, so the caller must start it at a known value.
    QList<Tema> r;
    r.reserve(a.size());
    for (const QJsonValue& v : a) {
        const auto tema = v.isObject() ? Tema::fromJson(v.toObject()) : std::nullopt;
        if (tema)
            r.append(*tema);
        else
            ++perdidos;
    }
    return r;
}

} // namespace

double actualizadaDe(const QJsonValue& valor)
{
    const auto n = json::numero(valor);
    // The top bound is excluded and the bottom one included, because -2^63 fits in 64 bits and
    // 2^63 does not.
    if (!n || *n >= kFuera || *n < -kFuera)
        return 0;
    return *n;
}

double MiPlaylist::ahora()
{
    return static_cast<double>(Reloj::actual().ahora().toMSecsSinceEpoch());
}

QJsonObject MiPlaylist::toJson() const
{
    QJsonObject o{
        {QStringLiteral("id"), id},
        {QStringLiteral("nombre"), nombre},
        {QStringLiteral("temas"), temasJson(temas)},
        {QStringLiteral("fuente"), fuente},
        {QStringLiteral("enlace"), enlace},
        {QStringLiteral("actualizada"), actualizada},
        {QStringLiteral("pendiente"), pendiente},
        {QStringLiteral("subida"), subida},
    };
    if (curador)
        o.insert(QStringLiteral("curador"), *curador);
    if (crate)
        o.insert(QStringLiteral("crate"), *crate);
    return o;
}

std::optional<MiPlaylist> MiPlaylist::fromJson(const QJsonObject& json, int* temasPerdidos)
{
    // The reader remembers a failure, so the keys are read in a row and one ok() decides at the
    // end.
    json::Lector l(json);
    MiPlaylist p;
    p.id = l.texto(QLatin1String("id"));
    p.nombre = l.titulo(QLatin1String("nombre"));
    const QJsonValue temas = json.value(QLatin1String("temas"));
    // Without a track array the whole record is refused; a bad entry inside the array only costs
    // that entry.
    if (!temas.isArray())
        l.fallar();
    p.fuente = l.texto(QLatin1String("fuente"));
    p.enlace = l.texto(QLatin1String("enlace"));
    p.curador = l.textoOpcional(QLatin1String("curador"));
    // Read here so that a missing or wrongly typed time fails the record; the value itself is set
    // again below, with its range checked.
    p.actualizada = l.numero(QLatin1String("actualizada"));
    p.crate = l.enteroOpcional(QLatin1String("crate"));
    p.pendiente = l.booleano(QLatin1String("pendiente"));
    p.subida = l.booleano(QLatin1String("subida"));
    if (!l.ok())
        return std::nullopt;
    int perdidos = 0;
    p.temas = temasDe(temas.toArray(), perdidos);
    // A time the program's clock never gives (past 64 bits) is read as none, as from the service.
    p.actualizada = actualizadaDe(json.value(QLatin1String("actualizada")));
    // Added to the caller's count, so one counter can run over several playlists. A refused record
    // never gets here and leaves it untouched.
    if (temasPerdidos)
        *temasPerdidos += perdidos;
    return p;
}

std::optional<MiPlaylist::DelServicio> MiPlaylist::desde(const QJsonObject& s)
{
    const auto id = json::texto(s, QLatin1String("id"));
    if (!id || id->isEmpty())
        return std::nullopt;
    DelServicio r;
    MiPlaylist& p = r.playlist;
    p.id = *id;
    int perdidos = 0;
    // Anything but an array gives an empty list here, where fromJson() would refuse the record.
    p.temas = temasDe(s.value(QLatin1String("temas")).toArray(), perdidos);
    p.nombre = json::texto(s, QLatin1String("nombre")).value_or(QString());
    p.fuente = json::texto(s, QLatin1String("fuente")).value_or(QString());
    p.enlace = json::texto(s, QLatin1String("enlace")).value_or(QString());
    p.actualizada = actualizadaDe(s.value(QLatin1String("actualizada")));
    p.crate = entero(s.value(QLatin1String("crate")));
    // An empty name counts as no curator.
    if (const auto curador = json::texto(s, QLatin1String("curador")); curador && !curador->isEmpty())
        p.curador = *curador;
    // These two are not read from the answer: what the service sends is by that fact held there,
    // with nothing left to upload.
    p.pendiente = false;
    p.subida = true;
    r.borrada = json::booleano(s, QLatin1String("borrada")).value_or(false);
    return r;
}

QJsonObject MiPlaylist::salida() const
{
    // Within range by actualizadaDe() for what came from outside; the guard keeps the cast defined
    // whatever the record holds.
    const double t = std::trunc(actualizada);
    // 1500.9 goes out as 1500 and -1500.9 as -1500; an infinite or too large time goes out as 0.
    const qint64 ms = std::isfinite(t) && t < kFuera && t >= -kFuera ? static_cast<qint64>(t) : 0;
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("nombre"), nombre},
        {QStringLiteral("fuente"), fuente},
        {QStringLiteral("enlace"), enlace},
        {QStringLiteral("temas"), temasJson(temas)},
        {QStringLiteral("actualizada"), ms},
    };
}

size_t qHash(const MiPlaylist& p, size_t semilla)
{
    QtPrivate::QHashCombine combinar;
    size_t h = semilla;
    h = combinar(h, p.id);
    h = combinar(h, p.nombre);
    // Combined in list order, so the same songs in another order normally hash differently, just
    // as they compare unequal.
    for (const Tema& t : p.temas)
        h = combinar(h, qHash(t));
    h = combinar(h, p.fuente);
    h = combinar(h, p.enlace);
    h = combinar(h, p.curador.value_or(QString()));
    // Tells a missing curator from an empty one, which add the same text above; the crate below
    // does likewise for none and 0.
    h = combinar(h, p.curador.has_value());
    h = combinar(h, p.actualizada);
    h = combinar(h, p.crate.value_or(0));
    h = combinar(h, p.crate.has_value());
    h = combinar(h, p.pendiente);
    h = combinar(h, p.subida);
    return h;
}
