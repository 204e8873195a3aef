/*
 * Converts library tracks into set entries, and sets and entries to JSON and back, and works out
 * from them a playable track, the length in minutes and the verdict of each transition. Reading is
 * lenient: Lectura puts an empty value in place of a bad one and remembers that it did, and the
 * `entero` flag carries that from an entry to its set and on to the caller. Only an object without
 * its identity, the path of an entry or the id of a set, is given up. The flag is lowered but not
 * raised here, so a caller has to start it at true.
 */
#include "sets/setsigmix.h"

#include "base/json.h"
#include "vdj/library/lectorvdj.h"
#include "vdj/library/pistavdj.h"

#include <QFileInfo>
#include <QHashFunctions>
#include <QJsonArray>
#include <QUuid>

namespace {

// Reads one object leniently: a missing or mistyped value gives its empty value and marks the read
// as not whole, so the file as it was is kept aside before it is written again.
class Lectura
{
public:
    explicit Lectura(const QJsonObject& o) : m_o(o) {}
    bool entera() const { return m_entera; }
    void faltaAlgo() { m_entera = false; }

    QString texto(QLatin1String clave) { return valor(json::texto(m_o.value(clave)), QString()); }
    QString titulo(QLatin1String clave) { return valor(json::titulo(m_o.value(clave)), QString()); }
    double numero(QLatin1String clave) { return valor(json::numero(m_o.value(clave)), 0.0); }
    // A non-empty text, or nothing.
    std::optional<QString> nombre(QLatin1String clave) const
    {
        // Leaves m_entera alone, because an absent name means different things: fromJson() gives
        // up without a path or a set id, but replaces a missing entry id and calls faltaAlgo()
        // itself.
        const auto t = json::texto(m_o.value(clave));
        return t && !t->isEmpty() ? t : std::nullopt;
    }

private:
    template <typename T>
    T valor(const std::optional<T>& leido, T vacio)
    {
        // Only a failed read counts as a loss; a value that was read and happens to be empty or 0
        // leaves the read whole.
        if (!leido) {
            m_entera = false;
            return vacio;
        }
        return *leido;
    }

    // A reference, not a copy: the object must outlive the reader, as the parameter of each
    // fromJson() does.
    const QJsonObject& m_o;
    bool m_entera = true;
};

// Can only lower the flag, so one flag may gather many reads: a whole entry after a broken one
// does not hide the loss. Null means the caller does not ask.
void anotarEntero(bool* entero, bool leido)
{
    if (entero && !leido)
        *entero = false;
}

} // namespace

QString nuevoIdSet()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// --- PistaSet -------------------------------------------------------------------------------------

PistaSet PistaSet::desde(const PistaVDJ& p)
{
    // Filled by position, so this order must follow the members of PistaSet; p.tono lands in
    // `key`. Neighbours share types, so a swapped pair would still compile.
    return PistaSet{nuevoIdSet(), p.ruta, p.titulo, p.artista, p.tono, p.bpm, p.duracion, p.energia};
}

DatoMezcla PistaSet::dato() const
{
    return DatoMezcla{bpm, key, energia};
}

Tema PistaSet::tema() const
{
    Tema t;
    // The path is the track's id here, so two entries of one file give tracks with the same id;
    // the entry's own id stays behind.
    t.id = ruta;
    t.origen = Origen::vdj;
    t.titulo = titulo;
    t.artista = artista;
    t.bpm = Mezcla::redondear(bpm);
    // Lower-cased before the look-up below: "Clip.MP4" gives "mp4".
    t.ext = QFileInfo(ruta).suffix().toLower();
    t.esVideo = LectorVDJ::videos().contains(t.ext);
    t.duracion = duracion;
    // An unknown key or level is left at Tema's default instead of being passed on as an empty key
    // or a level of 0.
    if (!key.isEmpty())
        t.tono = key;
    if (energia > 0)
        t.energia = energia;
    return t;
}

QJsonObject PistaSet::toJson() const
{
    return QJsonObject{
        {QStringLiteral("id"), id},         {QStringLiteral("ruta"), ruta},   {QStringLiteral("titulo"), titulo},
        {QStringLiteral("artista"), artista}, {QStringLiteral("key"), key},   {QStringLiteral("bpm"), bpm},
        {QStringLiteral("duracion"), duracion}, {QStringLiteral("energia"), energia},
    };
}

std::optional<PistaSet> PistaSet::fromJson(const QJsonObject& json, bool* entero)
{
    Lectura l(json);
    const auto ruta = l.nombre(QLatin1String("ruta"));
    if (!ruta) {
        anotarEntero(entero, false);
        return std::nullopt;
    }
    PistaSet p;
    p.ruta = *ruta;
    if (const auto id = l.nombre(QLatin1String("id"))) {
        p.id = *id;
    } else {
        // The entry survives, but with a different id on each read until the set is written again.
        p.id = nuevoIdSet();
        l.faltaAlgo();
    }
    p.titulo = l.titulo(QLatin1String("titulo"));
    p.artista = l.titulo(QLatin1String("artista"));
    p.key = l.texto(QLatin1String("key"));
    p.bpm = l.numero(QLatin1String("bpm"));
    p.duracion = l.numero(QLatin1String("duracion"));
    // Anything but a level reads as not measured: the next refresh from the library brings it.
    const auto energia = json::enteroEstricto(json.value(QLatin1String("energia")));
    // 0 passes, since toJson() writes it for a track not measured; 11 or -1 keeps the default 0
    // and marks the read.
    if (energia && *energia >= 0 && *energia <= 10)
        p.energia = *energia;
    else
        l.faltaAlgo();
    anotarEntero(entero, l.entera());
    return p;
}

// Hashes the same members the defaulted operator== compares; a member added to the struct belongs
// here too.
size_t qHash(const PistaSet& p, size_t semilla)
{
    return qHashMulti(semilla, p.id, p.ruta, p.titulo, p.artista, p.key, p.bpm, p.duracion, p.energia);
}

// --- SetSigmix ------------------------------------------------------------------------------------

qint64 SetSigmix::minutos() const
{
    // Summed first and rounded once: three tracks of 100 s make 300 / 60 = 5 minutes, while
    // rounding each to 2 would make 6.
    double segundos = 0;
    for (const PistaSet& p : pistas)
        segundos += p.duracion;
    return Mezcla::redondear(segundos / 60);
}

QList<std::optional<Mezcla::Juicio>> SetSigmix::juicios() const
{
    // Runs parallel to `pistas`: item i judges the step from entry i - 1 into entry i, so an empty
    // set gives an empty list.
    QList<std::optional<Mezcla::Juicio>> r;
    r.reserve(pistas.size());
    for (qsizetype i = 0; i < pistas.size(); ++i) {
        if (i == 0)
            r.append(std::nullopt);
        else
            r.append(Mezcla::semaforo(pistas.at(i - 1).dato(), pistas.at(i).dato()));
    }
    return r;
}

QJsonObject SetSigmix::toJson() const
{
    QJsonArray l;
    for (const PistaSet& p : pistas)
        l.append(p.toJson());
    QJsonObject o{
        {QStringLiteral("id"), id},
        {QStringLiteral("nombre"), nombre},
        {QStringLiteral("pistas"), l},
        {QStringLiteral("creado"), creado},
        {QStringLiteral("actualizado"), actualizado},
    };
    // Left out while absent, so it reads back as absent and not as an empty name.
    if (enVDJ)
        o.insert(QStringLiteral("enVDJ"), *enVDJ);
    return o;
}

std::optional<SetSigmix> SetSigmix::fromJson(const QJsonObject& json, bool* entero)
{
    Lectura l(json);
    const auto id = l.nombre(QLatin1String("id"));
    if (!id) {
        anotarEntero(entero, false);
        return std::nullopt;
    }
    SetSigmix s;
    s.id = *id;
    s.nombre = l.titulo(QLatin1String("nombre"));
    const QJsonValue pistas = json.value(QLatin1String("pistas"));
    if (!pistas.isArray())
        l.faltaAlgo();
    // Gathers the losses of the entries, both the ones kept with gaps and the ones dropped. If
    // `pistas` is no array, toArray() is empty and the set is kept without entries.
    bool todas = true;
    for (const QJsonValue& v : pistas.toArray()) {
        const auto p = v.isObject() ? PistaSet::fromJson(v.toObject(), &todas) : std::nullopt;
        if (p)
            s.pistas.append(*p);
        else
            todas = false;
    }
    if (!todas)
        l.faltaAlgo();
    s.creado = l.numero(QLatin1String("creado"));
    s.actualizado = l.numero(QLatin1String("actualizado"));
    const QJsonValue enVDJ = json.value(QLatin1String("enVDJ"));
    // A missing or null name is normal for a set not yet written to VirtualDJ, so it does not mark
    // the read; a mistyped one does.
    if (!enVDJ.isUndefined() && !enVDJ.isNull()) {
        s.enVDJ = json::texto(enVDJ);
        if (!s.enVDJ)
            l.faltaAlgo();
    }
    anotarEntero(entero, l.entera());
    return s;
}

size_t qHash(const SetSigmix& s, size_t semilla)
{
    // value_or() makes an absent name and an empty one look alike, so has_value() is hashed as
    // well to tell them apart.
    return qHashMulti(semilla, s.id, s.nombre, s.pistas, s.creado, s.actualizado, s.enVDJ.value_or(QString()),
                      s.enVDJ.has_value());
}
