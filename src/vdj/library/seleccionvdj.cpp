/*
 * Turns the choice of VirtualDJ folders into JSON and back, and lists the folder groups that can
 * be switched on and off. The nested types convert themselves and SeleccionVDJ puts their results
 * together. Reading is strict about the shape of the record: one bad store or switch rejects all
 * of it, while a genre list of the wrong type falls back to every genre. A key the record does not
 * name gets its default from ve.
 */
#include "vdj/library/seleccionvdj.h"

#include "app/idioma.h"

#include <QJsonArray>

#include <cmath>

QJsonValue ListaOTodos::aJson() const
{
    if (todos)
        return QStringLiteral("todos");
    return QJsonArray::fromStringList(ids);
}

ListaOTodos ListaOTodos::deJson(const QJsonValue& v)
{
    if (!v.isArray())
        return deTodos();
    QStringList lista;
    // One element that is not a string drops the whole list: ["a", 3] reads as every id, not as
    // just "a". An empty array is a valid list and means no id at all.
    for (const QJsonValue& x : v.toArray()) {
        if (!x.isString())
            return deTodos();
        lista << x.toString();
    }
    return solo(lista);
}

QJsonObject TiendaVDJ::aJson() const
{
    return {{QStringLiteral("sec"), sec}, {QStringLiteral("id"), id}, {QStringLiteral("nombre"), nombre}};
}

std::optional<TiendaVDJ> TiendaVDJ::deJson(const QJsonValue& v)
{
    const QJsonObject o = v.toObject();
    const QJsonValue sec = o.value(QStringLiteral("sec"));
    const QJsonValue id = o.value(QStringLiteral("id"));
    const QJsonValue nombre = o.value(QStringLiteral("nombre"));
    // toObject gives an empty object for any other type, so the lookups can run before the type is
    // checked.
    if (!v.isObject() || !sec.isString() || !id.isString() || !nombre.isString())
        return std::nullopt;
    return TiendaVDJ{sec.toString(), id.toString(), nombre.toString()};
}

const QStringList& SeleccionVDJ::apagadosSiFaltan()
{
    static const QStringList claves{QStringLiteral("lonuevo_latino"), QStringLiteral("lonuevo_mundial")};
    return claves;
}

bool SeleccionVDJ::ve(const QString& clave) const
{
    // An explicit entry wins, on or off. With `ver` empty, "hot" is shown and "lonuevo_latino" is
    // not.
    if (const auto it = ver.constFind(clave); it != ver.constEnd())
        return *it;
    return !apagadosSiFaltan().contains(clave);
}

QJsonObject SeleccionVDJ::aJson() const
{
    QJsonObject mapa;
    // Only the keys present in `ver` are written, so a key that is left out still gets its default
    // after a round trip.
    for (auto it = ver.constBegin(); it != ver.constEnd(); ++it)
        mapa.insert(it.key(), it.value());
    QJsonArray lista;
    for (const TiendaVDJ& t : tiendas)
        lista.append(t.aJson());
    return {{QStringLiteral("v"), v},
            {QStringLiteral("ver"), mapa},
            {QStringLiteral("generos"), generos.aJson()},
            {QStringLiteral("generos_video"), generos_video.aJson()},
            {QStringLiteral("tiendas"), lista},
            {QStringLiteral("cuando"), cuando}};
}

std::optional<SeleccionVDJ> SeleccionVDJ::deJson(const QJsonValue& valor)
{
    if (!valor.isObject())
        return std::nullopt;
    const QJsonObject o = valor.toObject();
    const QJsonValue v = o.value(QStringLiteral("v"));
    const QJsonValue ver = o.value(QStringLiteral("ver"));
    const QJsonValue generos = o.value(QStringLiteral("generos"));
    const QJsonValue video = o.value(QStringLiteral("generos_video"));
    const QJsonValue tiendas = o.value(QStringLiteral("tiendas"));
    const QJsonValue cuando = o.value(QStringLiteral("cuando"));
    // The version passes as 1 or 1.0, but 1.5 is refused. The genre lists only have to be present,
    // because ListaOTodos::deJson reads even a null as every genre.
    if (!v.isDouble() || v.toDouble() != std::trunc(v.toDouble()) || !ver.isObject() || generos.isUndefined()
        || video.isUndefined() || !tiendas.isArray() || !cuando.isDouble())
        return std::nullopt;
    SeleccionVDJ s;
    s.v = v.toInt();
    const QJsonObject mapa = ver.toObject();
    for (auto it = mapa.constBegin(); it != mapa.constEnd(); ++it) {
        if (!it.value().isBool())
            return std::nullopt;
        s.ver.insert(it.key(), it.value().toBool());
    }
    s.generos = ListaOTodos::deJson(generos);
    s.generos_video = ListaOTodos::deJson(video);
    for (const QJsonValue& x : tiendas.toArray()) {
        const auto t = TiendaVDJ::deJson(x);
        if (!t)
            return std::nullopt;
        s.tiendas << *t;
    }
    s.cuando = cuando.toDouble();
    return s;
}

// VistaCarpetasVDJ::grupo finds a group by its position here, and the keys are what `ver` stores,
// so renaming a key disconnects the switches already saved under it.
QList<GrupoCarpetasVDJ> gruposVDJ()
{
    using P = QPair<QString, QString>;
    return {
        {L("Lo tuyo"),
         {P{QStringLiteral("peticiones"), L("🙋 Peticiones del público")}, P{QStringLiteral("disco"), L("💾 Mi Disco")},
          P{QStringLiteral("megusta"), L("⭐ Tus me gusta")}, P{QStringLiteral("recientes"), L("🕒 Recién tocadas")},
          P{QStringLiteral("playlists"), L("📁 Mis playlists")}, P{QStringLiteral("djs"), L("👤 DJs que sigues")},
          P{QStringLiteral("comunidad"), L("🌐 Discos de la comunidad")}}},
        {L("Lo nuevo"),
         {P{QStringLiteral("hot"), L("🔥 Lo más Hot")}, P{QStringLiteral("nuevos"), L("🆕 Nuevos esta semana")},
          P{QStringLiteral("lonuevo_latino"), L("🆕 Lo más nuevo · Latino")},
          P{QStringLiteral("lonuevo_mundial"), L("🆕 Lo más nuevo · Mundial")}, P{QStringLiteral("meses"), L("📅 Por mes")},
          P{QStringLiteral("curadas"), L("🎵 Playlists de Vireluna")}}},
        {L("Más"), {P{QStringLiteral("videos"), L("🎬 Videos (por género)")}, P{QStringLiteral("karaoke"), L("🎤 Karaokes")}}},
    };
}
