/*
 * Turns the JSON of saved playlists into CrateLocal values, all or nothing. lista() parses the
 * array and hands each object to fromJson(), which does the same with its tracks, so a list that
 * comes back holds every crate with every track.
 */
#include "cratelocal.h"

#include "base/json.h"

#include <QJsonArray>
#include <QJsonDocument>

std::optional<CrateLocal> CrateLocal::fromJson(const QJsonObject& json)
{
    json::Lector l(json);
    CrateLocal c;
    c.id = QUuid::fromString(l.texto(QLatin1String("id")));
    c.nombre = l.texto(QLatin1String("nombre"));
    c.enlace = l.texto(QLatin1String("enlace"));
    c.fuente = l.texto(QLatin1String("fuente"));
    c.fecha = l.numero(QLatin1String("fecha"));
    c.crateServidor = l.enteroOpcional(QLatin1String("crateServidor"));
    const QJsonValue temas = json.value(QLatin1String("temas"));
    // The reader is asked once, after all the fields. A text that is no UUID gives a null id,
    // refused here too.
    if (!l.ok() || c.id.isNull() || !temas.isArray())
        return std::nullopt;
    for (const QJsonValue& v : temas.toArray()) {
        const auto tema = v.isObject() ? Tema::fromJson(v.toObject()) : std::nullopt;
        if (!tema)
            return std::nullopt;
        c.temas.append(*tema);
    }
    return c;
}

std::optional<QList<CrateLocal>> CrateLocal::lista(const QByteArray& archivo)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(archivo, &error);
    // An empty file is a parse error and gives nothing; "[]" gives an empty list.
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    QList<CrateLocal> r;
    for (const QJsonValue& v : doc.array()) {
        const auto crate = v.isObject() ? fromJson(v.toObject()) : std::nullopt;
        if (!crate)
            return std::nullopt;
        r.append(*crate);
    }
    return r;
}
