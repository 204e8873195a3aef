/*
 * Gives a tree node its readable key, its typed getters and its hash. The node is a case plus a
 * variant, and descripcion() and qHash() both visit the variant and pick a branch by the type it
 * holds. They differ on purpose in what they cover: the description spells out a playlist's
 * fields, while equality and hash take only its id. Two equal nodes can therefore have different
 * descriptions, which lets a load keyed by the description notice changed contents.
 */
#include "companion/navegador/nodocompa.h"

#include <QHashFunctions>
#include <QStringList>

namespace {

// These names go into the load key, so each case needs its own. The switch has no default, which
// lets a compiler warn about a case left out; a value outside the enum gives an empty name.
QString nombreCaso(NodoCompa::Caso c)
{
    switch (c) {
    case NodoCompa::Caso::favoritos: return QStringLiteral("favoritos");
    case NodoCompa::Caso::favorito: return QStringLiteral("favorito");
    case NodoCompa::Caso::miVDJ: return QStringLiteral("miVDJ");
    case NodoCompa::Caso::compatibles: return QStringLiteral("compatibles");
    case NodoCompa::Caso::pool: return QStringLiteral("pool");
    case NodoCompa::Caso::filtro: return QStringLiteral("filtro");
    case NodoCompa::Caso::fonarium: return QStringLiteral("fonarium");
    case NodoCompa::Caso::cinarium: return QStringLiteral("cinarium");
    case NodoCompa::Caso::karaoke: return QStringLiteral("karaoke");
    case NodoCompa::Caso::playlists: return QStringLiteral("playlists");
    case NodoCompa::Caso::grupoPl: return QStringLiteral("grupoPl");
    case NodoCompa::Caso::playlist: return QStringLiteral("playlist");
    case NodoCompa::Caso::top50: return QStringLiteral("top50");
    case NodoCompa::Caso::hot: return QStringLiteral("hot");
    case NodoCompa::Caso::nuevos: return QStringLiteral("nuevos");
    case NodoCompa::Caso::misPlaylists: return QStringLiteral("misPlaylists");
    case NodoCompa::Caso::miPlaylist: return QStringLiteral("miPlaylist");
    case NodoCompa::Caso::meGusta: return QStringLiteral("meGusta");
    case NodoCompa::Caso::djs: return QStringLiteral("djs");
    case NodoCompa::Caso::djsSeguidas: return QStringLiteral("djsSeguidas");
    case NodoCompa::Caso::dj: return QStringLiteral("dj");
    case NodoCompa::Caso::djPlaylist: return QStringLiteral("djPlaylist");
    case NodoCompa::Caso::crateDJ: return QStringLiteral("crateDJ");
    }
    return {};
}

// Texts quoted, so that a value holding a separator never reads as another value.
QString citar(const QString& t)
{
    QString r = t;
    // Backslashes are doubled first. The other way round, the backslash put before a quote would
    // be doubled as well and the quote would no longer read as escaped. The text a"b becomes
    // "a\"b".
    r.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + r + u'"';
}

// One field a with value b and the name c give Filtro(campos: ["a":"b"], nombre: "c"). With no
// fields the brackets stay empty.
QString describir(const Filtro& f)
{
    QStringList pares;
    for (auto it = f.campos.cbegin(); it != f.campos.cend(); ++it)
        pares << citar(it.key()) + u':' + citar(it.value());
    return QStringLiteral("Filtro(campos: [") + pares.join(u',') + QStringLiteral("], nombre: ") + citar(f.nombre) + u')';
}

QString describir(const PlaylistVireluna& p)
{
    QStringList items;
    // A missing cover is written as a bare nil, while a cover whose text is nil comes out in
    // quotes, so the two stay apart. Tracks keep their order, so reordering a playlist also
    // changes its description.
    for (const TopItem& t : p.temas)
        items << QString::number(t.id) + u':' + citar(t.titulo) + u':' + citar(t.artista) + u':'
                     + (t.portada ? citar(*t.portada) : QStringLiteral("nil"));
    const auto si = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    // The colour is written with its alpha, so a change of opacity alone shows too; an invalid
    // colour reads nil.
    return QStringLiteral("PlaylistVireluna(id: ") + citar(p.id) + QStringLiteral(", titulo: ") + citar(p.titulo)
           + QStringLiteral(", sub: ") + citar(p.sub) + QStringLiteral(", color: ")
           + (p.color.isValid() ? p.color.name(QColor::HexArgb) : QStringLiteral("nil")) + QStringLiteral(", temas: [")
           + items.join(u',') + QStringLiteral("], nueva: ") + si(p.nueva) + QStringLiteral(", ranking: ") + si(p.ranking)
           + QStringLiteral(", fuente: ") + citar(p.fuente) + QStringLiteral(", actualizada: ") + citar(p.actualizada) + u')';
}

} // namespace

// The getters look at the type held, not at the case: favorito and filtro both answer here, and
// texto() serves each case that carries a string. Callers that need to tell those apart must check
// caso.
Filtro NodoCompa::filtroDe() const
{
    const Filtro* f = std::get_if<Filtro>(&valor);
    return f ? *f : Filtro{};
}

QString NodoCompa::texto() const
{
    const QString* t = std::get_if<QString>(&valor);
    return t ? *t : QString();
}

PlaylistVireluna NodoCompa::playlistDe() const
{
    const PlaylistVireluna* p = std::get_if<PlaylistVireluna>(&valor);
    return p ? *p : PlaylistVireluna{};
}

// A 0 may be a carried number or the lack of one. A dj node gives 0 as well, since its id sits
// inside DJ and is read through djDe().
qint64 NodoCompa::numero() const
{
    const qint64* n = std::get_if<qint64>(&valor);
    return n ? *n : 0;
}

NodoCompa::DJ NodoCompa::djDe() const
{
    const DJ* d = std::get_if<DJ>(&valor);
    return d ? *d : DJ{};
}

// A node without a value is its bare name, such as pool; the others add the value in brackets,
// such as djPlaylist(7), grupoPl("apple") or dj(id: 7, slug: "x").
QString NodoCompa::descripcion() const
{
    const QString caso = nombreCaso(this->caso);
    return std::visit(
        [&caso](const auto& v) -> QString {
            using T = std::decay_t<decltype(v)>;
            // The branches are chosen at compile time, since each type needs different code. The
            // last one takes whatever is left, today DJ, so a new type in the variant needs a
            // branch of its own above it.
            if constexpr (std::is_same_v<T, std::monostate>)
                return caso;
            else if constexpr (std::is_same_v<T, Filtro>)
                return caso + u'(' + describir(v) + u')';
            else if constexpr (std::is_same_v<T, QString>)
                return caso + u'(' + citar(v) + u')';
            else if constexpr (std::is_same_v<T, PlaylistVireluna>)
                return caso + u'(' + describir(v) + u')';
            else if constexpr (std::is_same_v<T, qint64>)
                return caso + u'(' + QString::number(v) + u')';
            else
                return caso + QStringLiteral("(id: ") + QString::number(v.id) + QStringLiteral(", slug: ") + citar(v.slug) + u')';
        },
        valor);
}

// Equal nodes must hash alike, so nothing may be mixed in here that equality ignores. The running
// hash is passed on as the seed for the value, which makes the case count too: favorito and filtro
// with the same filter start from different seeds.
size_t qHash(const NodoCompa& nodo, size_t semilla)
{
    size_t h = qHashMulti(semilla, static_cast<int>(nodo.caso));
    std::visit(
        [&h](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return;
            else if constexpr (std::is_same_v<T, NodoCompa::DJ>)
                h = qHashMulti(h, v.id, v.slug);
            else
                h = qHash(v, h); // a playlist hashes by its id alone
        },
        nodo.valor);
    return h;
}
