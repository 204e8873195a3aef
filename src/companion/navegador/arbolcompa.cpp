/*
 * Builds the rows of a folder tree and loads a row's children when asked. cargarHijos is the way
 * in: it marks the row as loading, awaits hijosDe, then either stores the list or records the
 * failure. hijosDe picks a source by the node's case and leaves the two DJ levels to hijosDeDJs
 * and hijosDeDJ. An empty optional travels up through them as a failure, while an empty list is a
 * real answer and is kept. The tree's state can change at each co_await, so the code checks after
 * waiting that the tree still exists and that olvidar has not run meanwhile.
 */
#include "companion/navegador/arbolcompa.h"

#include "app/cuenta.h"
#include "app/idioma.h"
#include "app/producto.h"
#include "base/programa.h"
#include "catalogue/catalogo.h"
#include "catalogue/normalizartitulo.h"
#include "home/favoritosexplorar.h"
#include "home/lonuevo.h"
#include "home/playlistsvireluna.h"

#include <QCollator>
#include <QCoroSignal>
#include <QLocale>
#include <QPointer>

#include <algorithm>

// Uses the id alone, to agree with operator==: two rows that compare equal must hash alike even
// when their names or counts differ.
size_t qHash(const ItemCarpeta& item, size_t semilla)
{
    return qHash(item.id, semilla);
}

namespace {

ItemCarpeta fila(QString id, QString nombre, QString icono, TintaCarpeta tinta, NodoCompa nodo, bool expandible,
                 qint64 cuantos = 0)
{
    ItemCarpeta i;
    i.id = std::move(id);
    i.nombre = std::move(nombre);
    i.icono = std::move(icono);
    i.tinta = tinta;
    i.nodo = std::move(nodo);
    i.expandible = expandible;
    i.cuantos = cuantos;
    return i;
}

ItemCarpeta filaPlaylist(const PlaylistVireluna& p)
{
    ItemCarpeta i = fila(QStringLiteral("pl:") + p.id, p.titulo, QStringLiteral("music.note.list"), TintaCarpeta::propia,
                         NodoCompa::playlist(p), false, p.temas.size());
    // TintaCarpeta::propia, set above, tells the screens to read this colour, so the two are set
    // together.
    i.color = p.color;
    return i;
}

// The DJ's number after "@dj:", or nothing when the rest is empty or not a decimal integer.
std::optional<qint64> numeroDJ(const QString& idCarpeta)
{
    static const QString prefijo = QStringLiteral("@dj:");
    if (!idCarpeta.startsWith(prefijo))
        return std::nullopt;
    const QString resto = idCarpeta.mid(prefijo.size());
    // Stricter than toLongLong, which would also take a sign or surrounding spaces: "@dj:42"
    // passes, while "@dj:", "@dj:+7" and "@dj:4a" give nothing.
    if (resto.isEmpty() || !std::all_of(resto.cbegin(), resto.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    // Digits alone can still overflow: twenty nines do not fit in 64 bits, ok turns false and the
    // folder counts as having no DJ number.
    const qint64 n = resto.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

} // namespace

ArbolCompa& ArbolCompa::shared()
{
    return Programa::de<ArbolCompa>();
}

ArbolCompa::ArbolCompa(Catalogo& catalogo, FavoritosExplorar& favoritos, LoNuevo& nuevo, Cuenta& cuenta, QObject* parent)
    : QObject(parent), m_catalogo(catalogo), m_favoritos(favoritos), m_nuevo(nuevo)
{
    connect(&cuenta, &Cuenta::dentroChanged, this, [this, &cuenta] {
        if (!cuenta.dentro())
            olvidar();
    });
}

QList<ItemCarpeta> ArbolCompa::raices()
{
    return raices(Producto::esOstrial());
}

// The edition is a parameter so that either set of roots can be built whatever edition runs. A
// row's `expandible` says whether it offers to open; its node decides in hijosDe what it opens to.
// The ids are the keys under which children are stored, so they must stay distinct within a set.
QList<ItemCarpeta> ArbolCompa::raices(bool ostrial)
{
    using C = NodoCompa::Caso;
    using T = TintaCarpeta;
    if (ostrial)
        return {fila(QStringLiteral("mivdj"), L("Biblioteca"), QStringLiteral("internaldrive"), T::miVDJ, NodoCompa::de(C::miVDJ), false),
                fila(QStringLiteral("compat"), L("Compatibles"), QStringLiteral("link"), T::miVDJ, NodoCompa::de(C::compatibles), false)};
    return {
        fila(QStringLiteral("fav"), L("Favoritos"), QStringLiteral("star.fill"), T::pool, NodoCompa::de(C::favoritos), true),
        fila(QStringLiteral("mias"), L("Mis playlists"), QStringLiteral("music.note.list"), T::pool, NodoCompa::de(C::misPlaylists), true),
        fila(QStringLiteral("mivdj"), L("Mi VirtualDJ"), QStringLiteral("internaldrive"), T::miVDJ, NodoCompa::de(C::miVDJ), false),
        fila(QStringLiteral("compat"), L("Compatibles"), QStringLiteral("link"), T::miVDJ, NodoCompa::de(C::compatibles), false),
        fila(QStringLiteral("pool"), L("Pool"), QStringLiteral("square.stack.3d.up.fill"), T::pool, NodoCompa::de(C::pool), true),
        fila(QStringLiteral("fonarium"), L("Fonarium"), QStringLiteral("music.note"), T::zenobra, NodoCompa::de(C::fonarium), false),
        fila(QStringLiteral("cinarium"), L("Cinarium"), QStringLiteral("film"), T::cinarium, NodoCompa::de(C::cinarium), false),
        fila(QStringLiteral("karaoke"), L("Karaoke"), QStringLiteral("music.mic"), T::karaoke, NodoCompa::de(C::karaoke), false),
        fila(QStringLiteral("pls"), L("Playlists"), QStringLiteral("music.note.list"), T::pool, NodoCompa::de(C::playlists), true),
        fila(QStringLiteral("djs"), L("DJs"), QStringLiteral("person.2.fill"), T::pool, NodoCompa::de(C::djs), true),
        fila(QStringLiteral("hot"), L("Hot"), QStringLiteral("flame.fill"), T::naranja, NodoCompa::de(C::hot), false),
        fila(QStringLiteral("nuevos"), L("Nuevos"), QStringLiteral("sparkles"), T::pool, NodoCompa::de(C::nuevos), false),
    };
}

void ArbolCompa::olvidar()
{
    // Raised before any signal goes out, so a load that a listener starts from here on carries the
    // new number, and those already waiting no longer match.
    ++m_miembro;
    if (!m_hijos.isEmpty() || !m_fallidas.isEmpty()) {
        m_hijos.clear();
        m_fallidas.clear();
        Q_EMIT hijosChanged();
    }
    if (!m_cargando.isEmpty()) {
        m_cargando.clear();
        Q_EMIT cargandoChanged();
    }
}

// The item is taken by value because the coroutine uses it after suspending, when a caller's
// reference could be gone. A second call for a row being loaded returns at once and does not wait
// for that load; hijosChanged tells when the children are there.
QCoro::Task<> ArbolCompa::cargarHijos(ItemCarpeta item)
{
    if (m_hijos.contains(item.id) || m_cargando.contains(item.id))
        co_return;
    // Marked before the first co_await, so a second opening during the wait is stopped by the
    // check above and the source is asked once.
    m_cargando.insert(item.id);
    Q_EMIT cargandoChanged();
    // A retry: the row shows its load again instead of the failure.
    if (m_fallidas.remove(item.id))
        Q_EMIT hijosChanged();
    const quint64 miembro = m_miembro;
    QPointer<ArbolCompa> yo(this);
    std::optional<QList<ItemCarpeta>> hijos = co_await hijosDe(item.nodo);
    // The pointer is tested first because m_miembro cannot be read from a destroyed tree. A stale
    // load leaves m_cargando alone: olvidar already emptied it, and the same id may be there again
    // for a newer load. For example, a load begun at 3 returns after a sign-out made it 4, and
    // must not remove the mark of the load begun at 4.
    if (!yo || miembro != m_miembro)
        co_return;
    m_cargando.remove(item.id);
    // An empty list is stored too and is not asked for again until olvidar. A failed row stays out
    // of m_hijos, which lets the next call past the first check.
    if (hijos)
        m_hijos.insert(item.id, *hijos);
    else
        m_fallidas.insert(item.id);
    Q_EMIT hijosChanged();
    Q_EMIT cargandoChanged();
}

// Returns nothing only when a source failed; a node with no children answers an empty list. The
// node is taken by value since it is read after the waits.
QCoro::Task<std::optional<QList<ItemCarpeta>>> ArbolCompa::hijosDe(NodoCompa nodo)
{
    using C = NodoCompa::Caso;
    QList<ItemCarpeta> r;
    switch (nodo.caso) {
    case C::favoritos: {
        if (!co_await m_favoritos.cargar())
            co_return std::nullopt;
        for (const FavoritosExplorar::Fav& f : m_favoritos.lista())
            r << fila(QStringLiteral("fav:") + f.filtro.clave(), f.nombre, QStringLiteral("star"), TintaCarpeta::pool,
                      NodoCompa::favorito(f.filtro), false);
        co_return r;
    }
    case C::pool: {
        const QString tipo = QStringLiteral("idiomas");
        const auto grupos = co_await m_catalogo.explorarCarga(tipo, {});
        if (!grupos)
            co_return std::nullopt;
        for (const GrupoExplorar& g : *grupos) {
            const Filtro f(QStringLiteral("idioma"), g.id, g.nombre);
            r << fila(QStringLiteral("f:") + f.clave(), g.nombre, QStringLiteral("globe"), TintaCarpeta::pool,
                      NodoCompa::filtro(f), true, g.cuantos);
        }
        co_return r;
    }
    case C::filtro: {
        const Filtro f = nodo.filtroDe();
        const bool conGenero = f.campos.contains(QStringLiteral("genero"));
        // With genre and subgenre both fixed there is no further level, so the answer is empty
        // without asking the catalogue.
        if (conGenero && f.campos.contains(QStringLiteral("subgenero")))
            co_return r;
        // Each level asks for the next one down. A filter with only "idioma" asks for "generos"
        // and gets rows that open again; once it holds "genero" it asks for "subgeneros", whose
        // rows are leaves, hence !conGenero below.
        const QString tipo = conGenero ? QStringLiteral("subgeneros") : QStringLiteral("generos");
        const QString campo = conGenero ? QStringLiteral("subgenero") : QStringLiteral("genero");
        const auto grupos = co_await m_catalogo.explorarCarga(tipo, f.campos);
        if (!grupos)
            co_return std::nullopt;
        for (const GrupoExplorar& g : *grupos) {
            const Filtro f2 = f.mas(campo, g.id, g.nombre);
            r << fila(QStringLiteral("f:") + f2.clave(), g.nombre, QStringLiteral("folder"), TintaCarpeta::pool,
                      NodoCompa::filtro(f2), !conGenero, g.cuantos);
        }
        co_return r;
    }
    // Fixed rows that need no load. The text given to grupoPl comes back in the next case, where
    // it selects the built-in list or is searched for in each playlist's source.
    case C::playlists:
        r << fila(QStringLiteral("pl:vireluna"), L("Vireluna"), QStringLiteral("house.fill"), TintaCarpeta::pool,
                  NodoCompa::grupoPl(QStringLiteral("vireluna")), true)
          << fila(QStringLiteral("pl:apple"), QStringLiteral("Apple Music"), QStringLiteral("applelogo"), TintaCarpeta::rosa,
                  NodoCompa::grupoPl(QStringLiteral("apple")), true)
          << fila(QStringLiteral("pl:spotify"), QStringLiteral("Spotify"), QStringLiteral("dot.radiowaves.left.and.right"),
                  TintaCarpeta::verde, NodoCompa::grupoPl(QStringLiteral("spotify")), true)
          << fila(QStringLiteral("pl:top50"), L("Top 50"), QStringLiteral("chart.bar.fill"), TintaCarpeta::pool,
                  NodoCompa::de(C::top50), false);
        co_return r;
    case C::grupoPl: {
        const QString g = nodo.texto();
        if (g == QStringLiteral("vireluna")) {
            for (const PlaylistVireluna& p : playlistsVireluna())
                r << filaPlaylist(p);
            co_return r;
        }
        // A load already running (the home page's) answers for this folder too.
        bool llego = false;
        if (m_nuevo.cargando())
            llego = co_await qCoro(&m_nuevo, &LoNuevo::cargaTerminada);
        else
            llego = co_await m_nuevo.cargar();
        // Either path leaves the same flag here: the argument of cargaTerminada or the result of
        // cargar.
        if (!llego)
            co_return std::nullopt;
        const QLocale local;
        // The group's text only has to appear somewhere in the source, in any letter case: "apple"
        // matches a source written "Apple Music".
        const QString buscado = local.toLower(g);
        for (const PlaylistVireluna& p : m_nuevo.lista()) {
            if (local.toLower(p.fuente).contains(buscado))
                r << filaPlaylist(p);
        }
        co_return r;
    }
    case C::djs: {
        std::optional<QList<ItemCarpeta>> djs = co_await hijosDeDJs();
        co_return djs;
    }
    case C::djsSeguidas:
        // Nothing is loaded here: this node is only made by hijosDeDJs, after cargarSeguidas
        // succeeded and left at least one playlist.
        if (comunidad) {
            for (const PlaylistDJCompa& p : comunidad->seguidas())
                r << fila(QStringLiteral("djsig:") + QString::number(p.id), p.nombre + QStringLiteral(" · ") + p.djNombre,
                          QStringLiteral("music.note.list"), TintaCarpeta::pool, NodoCompa::djPlaylist(p.id), false, p.n);
        }
        co_return r;
    case C::dj: {
        const NodoCompa::DJ dj = nodo.djDe();
        std::optional<QList<ItemCarpeta>> deDJ = co_await hijosDeDJ(dj.id, dj.slug);
        co_return deDJ;
    }
    // Any other node answers an empty list, which cargarHijos takes as a success.
    default:
        co_return r;
    }
}

// Merges two sources into one list of DJs: the catalogue's folders, and the community's directory
// when that area is connected. DJs with a folder come first in the catalogue's order, then the
// rest of the directory by name. With folders for 7 and a directory of 3, 7 and 9, row 7 leads and
// 3 and 9 follow sorted.
QCoro::Task<std::optional<QList<ItemCarpeta>>> ArbolCompa::hijosDeDJs()
{
    QPointer<ArbolCompa> yo(this);
    bool fallo = false;
    if (m_catalogo.carpetas().isEmpty())
        fallo = !co_await m_catalogo.cargarCarpetas();
    QList<DJCompa> todos;
    QList<PlaylistDJCompa> seguidas;
    // The tree may have gone during the wait above, so it is tested before its member `comunidad`
    // is read.
    if (yo && comunidad) {
        ComunidadCompa* c = comunidad.get();
        // The await stands left of the || so that it runs even when the folders have already
        // failed.
        fallo = !co_await c->cargarSeguidas() || fallo;
        // The area can be disconnected or replaced while waiting; c is used again only if it is
        // still the connected one.
        if (!yo || comunidad.get() != c)
            co_return std::nullopt;
        const auto directorio = co_await c->todosLosDJs();
        if (!yo || comunidad.get() != c)
            co_return std::nullopt;
        fallo = fallo || !directorio;
        todos = directorio.value_or(QList<DJCompa>{});
        seguidas = c->seguidas();
    }
    // One failed source fails the whole folder. A partial list would be stored by cargarHijos as
    // final, and the missing DJs would not be asked for again.
    if (!yo || fallo)
        co_return std::nullopt;

    // The first occurrence of an id wins.
    QHash<qint64, DJCompa> indice;
    for (const DJCompa& d : todos) {
        if (!indice.contains(d.id))
            indice.insert(d.id, d);
    }
    QList<ItemCarpeta> r;
    if (!seguidas.isEmpty())
        r << fila(QStringLiteral("djs:seguidas"), L("Playlists que sigo"), QStringLiteral("heart"), TintaCarpeta::pool,
                  NodoCompa::de(NodoCompa::Caso::djsSeguidas), true, seguidas.size());
    // The ids already given a row, shared by both loops below so that a DJ in both sources, or
    // repeated in one, appears once.
    QSet<qint64> listados;
    for (const CarpetaPool& c : m_catalogo.carpetas()) {
        const auto n = numeroDJ(c.id);
        if (!n || listados.contains(*n))
            continue;
        listados.insert(*n);
        // A DJ absent from the directory gets an empty slug and 0 playlists; hijosDeDJ then skips
        // the community and lists only the catalogue's crates.
        const auto d = indice.constFind(*n);
        r << itemDJ(*n, c.nombre, d != indice.cend() ? d->slug : QString(), d != indice.cend() ? d->nPlaylists : 0);
    }
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(todos.begin(), todos.end(),
                     [&collator](const DJCompa& a, const DJCompa& b) { return collator.compare(a.nombre, b.nombre) < 0; });
    for (const DJCompa& d : todos) {
        if (listados.contains(d.id))
            continue;
        listados.insert(d.id);
        r << itemDJ(d.id, d.nombre, d.slug, d.nPlaylists);
    }
    co_return r;
}

ItemCarpeta ArbolCompa::itemDJ(qint64 id, const QString& nombre, const QString& slug, qint64 n) const
{
    // Crates count towards whether the row opens but not towards its number: 2 crates and 0
    // playlists give an expandable row with a count of 0.
    const qint64 c = std::count_if(m_catalogo.carpetas().cbegin(), m_catalogo.carpetas().cend(),
                                   [id](const CarpetaPool& f) { return f.djId == id; });
    return fila(QStringLiteral("dj:") + QString::number(id), nombre, QStringLiteral("person.crop.circle"), TintaCarpeta::pool,
                NodoCompa::dj(id, slug), c + n > 0, n);
}

// Lists the DJ's shared playlists first and then the crates that no playlist already stands for.
// The catalogue's folders are used as they are at that moment; none are loaded here.
QCoro::Task<std::optional<QList<ItemCarpeta>>> ArbolCompa::hijosDeDJ(qint64 id, QString slug)
{
    QPointer<ArbolCompa> yo(this);
    QList<ItemCarpeta> r;
    QSet<QString> plegados;
    if (!slug.isEmpty() && comunidad) {
        ComunidadCompa* c = comunidad.get();
        const auto playlists = co_await c->playlistsDe(slug);
        // Failed playlists fail the row even if crates are at hand, so the next opening asks
        // again. Unlike in hijosDeDJs, c needs no second check, as it is not used after this wait.
        if (!yo || !playlists)
            co_return std::nullopt;
        for (const PlaylistDJCompa& p : *playlists) {
            plegados.insert(normalizarTitulo(p.nombre));
            r << fila(QStringLiteral("djpl:") + QString::number(p.id), p.nombre, QStringLiteral("music.note.list"),
                      TintaCarpeta::pool, NodoCompa::djPlaylist(p.id), false, p.n);
        }
    }
    for (const CarpetaPool& f : m_catalogo.carpetas()) {
        // A crate whose normalized title equals that of a playlist above is left out, so the same
        // name is not listed twice.
        if (f.djId != id || plegados.contains(normalizarTitulo(f.nombre)))
            continue;
        r << fila(QStringLiteral("djcrate:") + f.id, f.nombre, QStringLiteral("square.stack"), TintaCarpeta::secundario,
                  NodoCompa::crateDJ(f.id), false, f.cuantos);
    }
    co_return r;
}
