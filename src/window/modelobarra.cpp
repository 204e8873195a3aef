/*
 * Builds the sidebar's tree of rows from the catalogue's folders, the downloads, staff access, the
 * state lent by neighbouring parts and the saved settings, and serves it to Qt's item views. The
 * rows live in one flat vector and point to their parent and children by position; a model index
 * carries that same position as its internal id. Changes in the sources lead to one slot, which
 * builds a whole new vector and either updates rows in place or resets the model. Folding a group
 * or a DJ only writes a setting, and the setting's change signal brings the rebuild. Drops are
 * checked against the row and then handed to the neighbour that owns its kind of list.
 */
#include "modelobarra.h"

#include "app/accesoadmin.h"
#include "app/claves.h"
#include "app/idioma.h"
#include "app/navegacion.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"

#include <QMimeData>

#include <algorithm>
#include <array>

namespace barra {

namespace {
// Prefixes of catalogue ids. The text after them is a decimal number, so crate 12 is matched as
// "@crate:12" and DJ 7 as "@dj:7".
const QString kCrate = QStringLiteral("@crate:");
const QString kDJ = QStringLiteral("@dj:");
} // namespace

// The foldable groups' switches.
constexpr std::array<const Clave<bool>*, 6> kGrupos{&claves::barraAdmin, &claves::barraMiMusica,
                                                    &claves::barraMisPlaylists, &claves::barraAreaDJs,
                                                    &claves::barraDJs, &claves::barraPool};

// Empty parts are skipped so that an empty setting gives an empty list, not a list holding one
// empty id; "a,,b" gives "a" and "b".
QStringList piezas(const QString& texto)
{
    return texto.split(u',', Qt::SkipEmptyParts);
}

// Takes the id out of the comma-separated list when it is there and appends it otherwise. With
// "@dj:3,@dj:7", toggling "@dj:3" gives "@dj:7", and toggling it again gives "@dj:7,@dj:3". An id
// must not contain a comma, or piezas() would split it.
QString alternar(const QString& texto, const QString& id)
{
    QStringList p = piezas(texto);
    if (const qsizetype i = p.indexOf(id); i >= 0)
        p.removeAt(i);
    else
        p << id;
    return p.join(u',');
}

// True for a crate folder that has no DJ and is not already tied to one of the member's playlists.
// A playlist whose crate is 12 hides the folder "@crate:12", which would otherwise appear twice in
// the same group.
bool esCrateWeb(const CarpetaPool& c, const QList<PlaylistBarra>& mias)
{
    if (!c.id.startsWith(kCrate) || c.dj)
        return false;
    for (const PlaylistBarra& p : mias) {
        if (p.crate && kCrate + QString::number(*p.crate) == c.id)
            return false;
    }
    return true;
}

bool esDJ(const CarpetaPool& c)
{
    return c.id.startsWith(kDJ);
}

// A crate with djId 7 belongs to the folder "@dj:7"; one without a djId belongs to no DJ.
bool esDeDJ(const CarpetaPool& crate, const CarpetaPool& dj)
{
    return crate.djId && kDJ + QString::number(*crate.djId) == dj.id;
}

// The pool is what remains once the fixed ids, the crates and the DJs are taken out. A new kind of
// special folder has to be excluded here too, or its rows will turn up in the pool group.
bool esDelPool(const CarpetaPool& c)
{
    static const QStringList reservadas{QStringLiteral("@nuevos"), QStringLiteral("@hot"), QStringLiteral("@fav"),
                                        QStringLiteral("@recent"), QStringLiteral("@locker")};
    return !reservadas.contains(c.id) && !c.id.startsWith(kCrate) && !c.id.startsWith(kDJ);
}

} // namespace barra

// The sources are kept as references and not owned, so they must outlive the model. The first rows
// are built directly, without reset signals, since no view can be attached during construction.
ModeloBarra::ModeloBarra(Catalogo& cat, Descargas& dl, AccesoAdmin& admin, Navegacion& nav, EstadoVecinos& vecinos,
                         Preferencias& preferencias, QObject* parent)
    : QAbstractItemModel(parent), m_cat(cat), m_dl(dl), m_admin(admin), m_nav(nav), m_vecinos(vecinos),
      m_preferencias(preferencias)
{
    connect(&m_cat, &Catalogo::carpetasChanged, this, &ModeloBarra::reconstruir);
    connect(&m_dl, &Descargas::hechasChanged, this, &ModeloBarra::reconstruir);
    connect(&m_admin, &AccesoAdmin::esAdminChanged, this, &ModeloBarra::reconstruir);
    connect(&m_vecinos, &EstadoVecinos::barraChanged, this, &ModeloBarra::reconstruir);
    // The footer's staff entry opens the staff group through the settings; it also changes the section.
    connect(&m_nav, &Navegacion::seccionChanged, this, &ModeloBarra::reconstruir);
    // A group folded or a DJ unfolded here or anywhere else (another window's sidebar).
    for (const Clave<bool>* g : barra::kGrupos)
        connect(&m_preferencias.cambios(*g), &CambioPreferencia::cambio, this, &ModeloBarra::reconstruir);
    // The unfolded DJs are a text setting, so they need their own connection: kGrupos holds only
    // yes/no settings.
    connect(&m_preferencias.cambios(claves::djsAbiertos), &CambioPreferencia::cambio, this, &ModeloBarra::reconstruir);
    m_nodos = construir();
    for (int i = 0; i < static_cast<int>(m_nodos.size()); ++i)
        if (m_nodos[i].padre < 0)
            m_raiz.push_back(i);
}

// Reads the sources and returns the rows in display order without touching the current ones, so
// reconstruir() can compare both. A parent is added before its children, which makes a row's padre
// smaller than its own position; top-level rows have padre -1.
std::vector<ModeloBarra::Nodo> ModeloBarra::construir() const
{
    using C = Seccion::Caso;
    std::vector<Nodo> n;
    // Gives back a position and not a reference, because a later push_back may move the whole
    // vector. The node is stored as a copy, so changes made after this call must go through n[i].
    const auto agregar = [&n](int padre, Nodo nodo) {
        nodo.padre = padre;
        n.push_back(std::move(nodo));
        const int i = static_cast<int>(n.size()) - 1;
        if (padre >= 0)
            n[padre].hijos.push_back(i);
        return i;
    };
    const auto titulo = [&](const QString& clave, const QString& texto) {
        Nodo t;
        t.tipo = Tipo::titulo;
        t.clave = clave;
        t.titulo = texto;
        return agregar(-1, t);
    };
    // A group's header; its rows exist only while it is open.
    const auto grupo = [&](const Clave<bool>& ajuste, const QString& texto, bool girando = false) {
        Nodo g;
        g.tipo = Tipo::grupo;
        // alternarGrupo() looks this name up in kGrupos. A group whose setting is missing from
        // that array would be drawn but could not be folded, nor would a change of its setting
        // rebuild the rows.
        g.ajuste = QLatin1String(ajuste.nombre);
        g.clave = QStringLiteral("grupo:") + g.ajuste;
        g.titulo = texto;
        g.abierto = m_preferencias.valor(ajuste);
        g.girando = girando;
        g.ayuda = g.abierto ? L("Contraer") : L("Expandir");
        const int i = agregar(-1, g);
        // The caller gets the header's position for use as parent, and whether to add any rows
        // under it.
        return std::pair{i, g.abierto};
    };
    // Adds a row that leads to a section; the section is also what makes it selectable in flags().
    // The key must be unique and stay the same between builds, because reconstruir() compares rows
    // by it and indiceDeClave() finds them by it.
    const auto fila = [&](int padre, const QString& clave, const QString& texto, const char* simbolo,
                          std::optional<Seccion> seccion, qint64 insignia = 0, const QString& ayuda = {}) {
        Nodo f;
        f.clave = clave;
        f.titulo = texto;
        f.simbolo = QString::fromLatin1(simbolo);
        f.seccion = std::move(seccion);
        f.insignia = insignia;
        f.ayuda = ayuda;
        return agregar(padre, f);
    };
    const auto carpeta = [](const CarpetaPool& c) { return Seccion::carpeta(c); };
    const QList<CarpetaPool>& carpetas = m_cat.carpetas();

    // Vireluna.
    int s = titulo(QStringLiteral("titulo:vireluna"), QStringLiteral("Vireluna"));
    fila(s, QStringLiteral("fila:inicio"), L("Inicio"), "house.fill", Seccion::de(C::inicio));
    fila(s, QStringLiteral("fila:buscar"), L("Buscar"), "magnifyingglass", Seccion::de(C::buscar));
    fila(s, QStringLiteral("fila:explorar"), L("Explorar"), "safari", Seccion::de(C::explorar));
    // The outer loop fixes the order, "@hot" before "@nuevos", whatever order the catalogue has.
    // An id the catalogue lacks simply gives no row.
    for (const QString& id : {QStringLiteral("@hot"), QStringLiteral("@nuevos")}) {
        for (const CarpetaPool& c : carpetas) {
            if (c.id == id) {
                fila(s, QStringLiteral("top:") + id, LTexto(c.nombre), id == QLatin1String("@hot") ? "flame" : "sparkles",
                     carpeta(c));
                break;
            }
        }
    }
    fila(s, QStringLiteral("fila:anuncios"), L("Anuncios"), "megaphone", Seccion::de(C::anuncios),
         m_vecinos.anunciosNoLeidos());

    // En tu evento.
    s = titulo(QStringLiteral("titulo:evento"), L("En tu evento"));
    // The symbol changes with the state of the requests but the key does not, so opening or
    // closing them repaints this row without resetting the list.
    fila(s, QStringLiteral("fila:peticiones"), L("Peticiones"),
         m_vecinos.peticionesAbierto() ? "qrcode.viewfinder" : "qrcode", Seccion::de(C::peticiones),
         m_vecinos.peticionesNuevas());
    fila(s, QStringLiteral("fila:karaoke"), L("Karaoke"), "music.mic", Seccion::de(C::karaoke));
    fila(s, QStringLiteral("fila:mivirtualdj"), L("Mi VirtualDJ"), "music.note.house", Seccion::de(C::miVirtualDJ));

    // Herramientas.
    s = titulo(QStringLiteral("titulo:herramientas"), L("Herramientas"));
    fila(s, QStringLiteral("fila:flyers"), L("Flyers"), "paintbrush.pointed", Seccion::de(C::flyers));
    fila(s, QStringLiteral("fila:crm"), L("Tu negocio"), "briefcase", Seccion::de(C::crm), 0,
         L("Tus clientes, cotizaciones, contratos y facturas"));
    fila(s, QStringLiteral("fila:clasificados"), L("Clasificados"), "tag", Seccion::de(C::clasificados), 0,
         L("Lo que venden los DJs de la comunidad"));

    // The staff console, for staff accounts only.
    if (m_admin.esAdmin()) {
        const auto [g, abierto] = grupo(claves::barraAdmin, L("Vireluna · Admin"));
        if (abierto) {
            // The titles are held as untranslated text: QT_TRID_NOOP only marks them for the
            // translation tools, and L() turns them into the current language when the row is
            // made.
            struct Pantalla
            {
                const char* titulo;
                const char* simbolo;
                PantallaAdmin p;
                qint64 insignia;
            };
            // Not static, because two badges are read from the neighbours' state and must be fresh
            // on each build.
            const Pantalla todas[] = {
                {QT_TRID_NOOP("Resumen"), "chart.bar.fill", PantallaAdmin::resumen, 0},
                {QT_TRID_NOOP("DJs"), "person.2.fill", PantallaAdmin::djs, 0},
                {QT_TRID_NOOP("Suscriptores"), "checkmark.seal", PantallaAdmin::suscriptores, m_vecinos.adminImpago()},
                {QT_TRID_NOOP("Crecimiento"), "chart.line.uptrend.xyaxis", PantallaAdmin::crecimiento, 0},
                {QT_TRID_NOOP("Pase gratis"), "gift", PantallaAdmin::pase, 0},
                {QT_TRID_NOOP("En vivo"), "dot.radiowaves.left.and.right", PantallaAdmin::envivo, 0},
                {QT_TRID_NOOP("Dinero"), "dollarsign.circle", PantallaAdmin::dinero, 0},
                {QT_TRID_NOOP("Subidas"), "arrow.up.circle", PantallaAdmin::subidas, 0},
                {QT_TRID_NOOP("Comentarios"), "bubble.left.and.bubble.right", PantallaAdmin::comentarios,
                 m_vecinos.adminPendientes()},
                {QT_TRID_NOOP("Anuncios"), "megaphone", PantallaAdmin::anuncios, 0},
                {QT_TRID_NOOP("Bitácora"), "list.bullet.rectangle", PantallaAdmin::bitacora, 0},
            };
            for (const Pantalla& p : todas)
                fila(g, QStringLiteral("admin:") + textoPantallaAdmin(p.p), L(p.titulo), p.simbolo, Seccion::admin(p.p),
                     p.insignia);
        }
    }

    // Mi música.
    if (const auto [g, abierto] = grupo(claves::barraMiMusica, L("Mi música")); abierto) {
        fila(g, QStringLiteral("fila:descargas"), L("Mis descargas"), "arrow.down.circle", Seccion::de(C::descargas),
             m_dl.hechas().size());
        // These two folders appear in the catalogue's order, unlike the pair under the first
        // title.
        for (const CarpetaPool& c : carpetas) {
            if (c.id == QLatin1String("@recent") || c.id == QLatin1String("@locker"))
                fila(g, QStringLiteral("mia:") + c.id, LTexto(c.nombre),
                     c.id == QLatin1String("@recent") ? "clock" : "externaldrive", carpeta(c));
        }
        fila(g, QStringLiteral("fila:historial"), L("Historial"), "clock.arrow.circlepath", Seccion::de(C::historial));
    }

    // Mis playlists.
    if (const auto [g, abierto] = grupo(claves::barraMisPlaylists, L("Mis playlists"), m_vecinos.sincronizando()); abierto) {
        // A count that is not known yet becomes 0 here. The position is kept to fill in the fields
        // that the helper has no parameter for.
        const int meGusta = fila(g, QStringLiteral("fila:megusta"), L("Me gusta"), "heart.fill", Seccion::de(C::meGusta),
                                 m_vecinos.meGusta().value_or(0),
                                 L("Lo que te gusta: suelta canciones aquí. Darle me gusta no baja nada."));
        // This mark makes the row accept dropped tracks in flags() and sends them to
        // soltarEnMeGusta() instead of to a playlist.
        n[meGusta].meGusta = true;
        n[meGusta].girando = m_vecinos.sincronizandoMeGusta();
        n[meGusta].color = QStringLiteral("zenobra");
        for (const PlaylistBarra& p : m_vecinos.misPlaylists()) {
            // The symbol is passed empty and set on the next line, since the helper takes Latin-1
            // literals and the playlist brings its own QString. Setting the playlist id afterwards
            // is what turns the row into a drop target.
            const int i = fila(g, QStringLiteral("playlist:") + p.id, p.nombre, "", Seccion::miPlaylist(p.id), 0, p.ayuda);
            n[i].simbolo = p.simbolo;
            n[i].playlist = p.id;
            n[i].cuenta = p.cuantas;
            // A running batch shows its spinner in place of the offline mark.
            n[i].girando = p.bajando;
            n[i].sinInternet = p.sinInternet && !p.bajando;
        }
        for (const CarpetaPool& c : carpetas) {
            if (barra::esCrateWeb(c, m_vecinos.misPlaylists())) {
                const int i = fila(g, QStringLiteral("crate:") + c.id, c.nombre, "square.stack", carpeta(c), c.cuantos,
                                   L("Crate de la web"));
                n[i].crate = c;
            }
        }
        // The two buttons carry an action and no section, so flags() leaves them enabled but not
        // selectable.
        Nodo nueva;
        nueva.tipo = Tipo::boton;
        nueva.clave = QStringLiteral("boton:nueva");
        nueva.titulo = L("Nueva playlist o enlace…");
        nueva.simbolo = QStringLiteral("plus.circle");
        nueva.accion = Accion::nuevaPlaylist;
        nueva.color = QStringLiteral("pool");
        agregar(g, nueva);
        Nodo importar;
        importar.tipo = Tipo::boton;
        importar.clave = QStringLiteral("boton:importar");
        importar.titulo = L("Importar la de un cliente…");
        importar.simbolo = QStringLiteral("square.and.arrow.down");
        importar.accion = Accion::importar;
        importar.color = QStringLiteral("secundario");
        agregar(g, importar);
    }

    // Área de DJs.
    if (const auto [g, abierto] = grupo(claves::barraAreaDJs, L("Área de DJs")); abierto) {
        fila(g, QStringLiteral("fila:areadjs"), L("Descubrir DJs"), "person.3.fill", Seccion::de(C::areaDJs));
        for (const PlaylistSeguida& p : m_vecinos.seguidas()) {
            const int i = fila(g, QStringLiteral("seguida:") + QString::number(p.id), p.nombre, "music.note.list",
                               Seccion::djPlaylist(p.id), 0, L("Playlist que sigues (solo lectura, siempre como su DJ la tenga)"));
            // The number is the same one that is in the row's key and section; the DJ's picture
            // and name travel separately so that the delegate can read them through their own
            // roles.
            n[i].seguida = p.id;
            n[i].foto = p.djFoto;
            n[i].dj = p.djNombre;
            n[i].hilo = p.ordenImporta;
        }
    }

    // Mis DJs, while the member follows at least one.
    QList<CarpetaPool> djs;
    for (const CarpetaPool& c : carpetas)
        if (barra::esDJ(c))
            djs << c;
    if (!djs.isEmpty()) {
        if (const auto [g, abierto] = grupo(claves::barraDJs, L("Mis DJs")); abierto) {
            const QStringList abiertos = barra::piezas(m_preferencias.valor(claves::djsAbiertos));
            for (const CarpetaPool& dj : djs) {
                // The crates are gathered even for a folded DJ, because whether there are any
                // decides if the row has a chevron.
                QList<CarpetaPool> crates;
                for (const CarpetaPool& c : carpetas)
                    if (barra::esDeDJ(c, dj))
                        crates << c;
                Nodo d;
                d.tipo = Tipo::dj;
                d.clave = QStringLiteral("dj:") + dj.id;
                d.titulo = dj.nombre;
                d.seccion = carpeta(dj);
                d.foto = dj.djFoto;
                d.ajuste = dj.id;
                d.chevron = !crates.isEmpty();
                // A DJ saved as open but without crates counts as closed. The id stays in the
                // setting, so the row unfolds again as soon as the DJ has crates.
                d.abierto = d.chevron && abiertos.contains(dj.id);
                d.ayuda = d.chevron ? (d.abierto ? L("Esconder sus playlists") : L("Ver sus playlists")) : QString();
                // Stores a copy; d is still read below only to know whether to list the crates.
                agregar(g, d);
                if (!d.abierto)
                    continue;
                for (const CarpetaPool& c : crates) {
                    // Crates are added under the group, as siblings after their DJ, and not as the
                    // DJ's children. The tree therefore stays two levels deep and the indent alone
                    // shows whose they are. The key joins both ids, as in "dj:" rows' own id:
                    // "djcrate:@dj:7|@crate:12".
                    const int i = fila(g, QStringLiteral("djcrate:") + dj.id + u'|' + c.id, c.nombre, "music.note.list",
                                       carpeta(c), c.cuantos);
                    n[i].sangria = 14;
                }
            }
        }
    }

    // El Pool, while there is at least one pool folder.
    QList<CarpetaPool> pool;
    for (const CarpetaPool& c : carpetas)
        if (barra::esDelPool(c))
            pool << c;
    if (!pool.isEmpty()) {
        if (const auto [g, abierto] = grupo(claves::barraPool, L("El Pool")); abierto) {
            for (const CarpetaPool& c : pool)
                fila(g, QStringLiteral("pool:") + c.id, c.nombre, "music.note.list", carpeta(c));
        }
    }
    return n;
}

// Rows count as the same when their number, keys, parents and types match position by position. A
// badge going from 2 to 3 sends one dataChanged; unfolding a group that has rows changes the
// number of nodes and resets the model.
void ModeloBarra::reconstruir()
{
    std::vector<Nodo> nuevos = construir();
    bool misma = nuevos.size() == m_nodos.size();
    for (size_t i = 0; misma && i < nuevos.size(); ++i)
        misma = nuevos[i].clave == m_nodos[i].clave && nuevos[i].padre == m_nodos[i].padre
                && nuevos[i].tipo == m_nodos[i].tipo;
    if (misma) {
        // The same rows: only what they show changed, so the view keeps everything it has.
        for (size_t i = 0; i < nuevos.size(); ++i) {
            // Comparing whole nodes keeps unchanged rows from being announced, so a change in one
            // source does not repaint the entire list.
            if (nuevos[i] == m_nodos[i])
                continue;
            // The node can be moved out because it is not read again. Since all parents match, the
            // child lists match too, and the index made next is right even while later rows still
            // hold their old contents.
            m_nodos[i] = std::move(nuevos[i]);
            const QModelIndex ix = indiceDeNodo(static_cast<int>(i));
            Q_EMIT dataChanged(ix, ix);
        }
        Q_EMIT reconstruido();
        return;
    }
    // From here on, earlier indexes and the pointers given by nodo() are void. The top-level list
    // must be refilled before endResetModel(), because views ask for the rows again as soon as it
    // signals.
    beginResetModel();
    m_nodos = std::move(nuevos);
    m_raiz.clear();
    for (int i = 0; i < static_cast<int>(m_nodos.size()); ++i)
        if (m_nodos[i].padre < 0)
            m_raiz.push_back(i);
    endResetModel();
    // Sent after a reset as well as after an update in place, once the rows can be read, so
    // listeners need not tell the two apart.
    Q_EMIT reconstruido();
}

// Flips the setting with this name and leaves the rows to the change signal. A name that is not in
// kGrupos does nothing.
void ModeloBarra::alternarGrupo(const QString& ajuste)
{
    for (const Clave<bool>* g : barra::kGrupos) {
        if (QLatin1String(g->nombre) == ajuste) {
            // The rows are rebuilt inside fijar(): `ajuste` may be a row's own text, gone by then.
            m_preferencias.fijar(*g, !m_preferencias.valor(*g));
            return;
        }
    }
}

// The id is the DJ folder's whole id, such as "@dj:7", the form construir() looks for. The new
// text is complete before fijar() is entered, so it does not matter if the rebuild destroys the
// string passed in.
void ModeloBarra::alternarDJ(const QString& id)
{
    m_preferencias.fijar(claves::djsAbiertos, barra::alternar(m_preferencias.valor(claves::djsAbiertos), id));
}

// A row number is the place among siblings, not the position in the vector: with top-level nodes
// 0, 6 and 10, node 6 is row 1. Positions out of range, including the -1 of a top-level row's
// parent, give an invalid index, which Qt reads as the root.
QModelIndex ModeloBarra::indiceDeNodo(int n) const
{
    if (n < 0 || n >= static_cast<int>(m_nodos.size()))
        return {};
    const Nodo& x = m_nodos[n];
    const std::vector<int>& hermanos = x.padre < 0 ? m_raiz : m_nodos[x.padre].hijos;
    const auto it = std::find(hermanos.begin(), hermanos.end(), n);
    return createIndex(static_cast<int>(it - hermanos.begin()), 0, quintptr(n));
}

// A valid parent must be a current index of this model, because its internal id goes straight into
// the vector. Rows past the end and columns other than 0 give an invalid index.
QModelIndex ModeloBarra::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    const std::vector<int>* hijos = &m_raiz;
    if (parent.isValid())
        hijos = &m_nodos[parent.internalId()].hijos;
    if (row >= static_cast<int>(hijos->size()))
        return {};
    return createIndex(row, 0, quintptr((*hijos)[row]));
}

// A top-level row has padre -1, which indiceDeNodo() turns into the invalid index that stands for
// the root.
QModelIndex ModeloBarra::parent(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    return indiceDeNodo(m_nodos[index.internalId()].padre);
}

// An invalid parent asks for the top-level rows. By Qt's convention only column 0 has children.
int ModeloBarra::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return static_cast<int>(m_raiz.size());
    if (parent.column() != 0)
        return 0;
    return static_cast<int>(m_nodos[parent.internalId()].hijos.size());
}

int ModeloBarra::columnCount(const QModelIndex&) const
{
    return 1;
}

// Gives nullptr for an invalid index, one from another model or one beyond the end, so callers
// test only the pointer. The model owns the node; do not keep the pointer across a rebuild.
const ModeloBarra::Nodo* ModeloBarra::nodo(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this || index.internalId() >= m_nodos.size())
        return nullptr;
    return &m_nodos[index.internalId()];
}

// Optional values that are absent come out as an invalid QVariant, so a reader can tell a playlist
// with no known count from one with 0 tracks. The badge is a plain number and has no such
// distinction.
QVariant ModeloBarra::data(const QModelIndex& index, int role) const
{
    const Nodo* x = nodo(index);
    if (!x)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return x->titulo;
    case Qt::ToolTipRole:
        return x->ayuda.isEmpty() ? QVariant() : QVariant(x->ayuda);
    case RolTipo:
        return static_cast<int>(x->tipo);
    case RolSimbolo:
        return x->simbolo;
    case RolInsignia:
        return x->insignia;
    case RolAbierto:
        return x->abierto;
    case RolChevron:
        return x->chevron;
    case RolGirando:
        return x->girando;
    case RolSangria:
        return x->sangria;
    case RolFoto:
        return x->foto ? QVariant(*x->foto) : QVariant();
    case RolClave:
        return x->clave;
    case RolColor:
        return x->color;
    case RolCuenta:
        return x->cuenta ? QVariant(*x->cuenta) : QVariant();
    case RolSinInternet:
        return x->sinInternet;
    case RolDJ:
        return x->dj ? QVariant(*x->dj) : QVariant();
    case RolHilo:
        return x->hilo;
    default:
        return {};
    }
}

Qt::ItemFlags ModeloBarra::flags(const QModelIndex& index) const
{
    const Nodo* x = nodo(index);
    if (!x)
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled;
    if (x->seccion)
        f |= Qt::ItemIsSelectable;
    const VecinosVentana& v = VecinosVentana::shared();
    // Drops need both the right kind of row and a connected neighbour to take them.
    // canDropMimeData() relies on this test before it uses the neighbour's pointer.
    if ((x->playlist && v.playlists) || (x->meGusta && v.meGusta))
        f |= Qt::ItemIsDropEnabled;
    return f;
}

// The union of what both neighbours take, empty while neither is connected. It speaks for the
// whole list; canDropMimeData() narrows it down to the row under the pointer.
QStringList ModeloBarra::mimeTypes() const
{
    const VecinosVentana& v = VecinosVentana::shared();
    QStringList tipos;
    if (v.playlists)
        tipos << v.playlists->tiposSoltar();
    if (v.meGusta)
        tipos << v.meGusta->tiposSoltar();
    tipos.removeDuplicates();
    return tipos;
}

Qt::DropActions ModeloBarra::supportedDropActions() const
{
    return Qt::CopyAction;
}

bool ModeloBarra::canDropMimeData(const QMimeData* datos, Qt::DropAction, int row, int, const QModelIndex& parent) const
{
    // Only onto a row that takes tracks, never between rows, and only what that row's part takes.
    const Nodo* x = nodo(parent);
    // Qt passes row -1 when the drop falls right on the parent item, and 0 or more when it falls
    // between its children. The flag test also ensures that the neighbour used below is connected.
    if (!datos || row >= 0 || !x || !(flags(parent) & Qt::ItemIsDropEnabled))
        return false;
    const VecinosVentana& v = VecinosVentana::shared();
    const QStringList tipos = x->playlist ? v.playlists->tiposSoltar() : v.meGusta->tiposSoltar();
    for (const QString& tipo : tipos)
        if (datos->hasFormat(tipo))
            return true;
    return false;
}

// Checks again before delivering, so a direct call obeys the same rules as a drag. The result is
// the neighbour's own answer to whether it took the tracks.
bool ModeloBarra::dropMimeData(const QMimeData* datos, Qt::DropAction accion, int row, int column,
                               const QModelIndex& parent)
{
    if (!canDropMimeData(datos, accion, row, column, parent))
        return false;
    const Nodo* x = nodo(parent);
    const VecinosVentana& v = VecinosVentana::shared();
    if (x->playlist)
        return v.playlists->soltarEnPlaylist(*x->playlist, *datos);
    return v.meGusta->soltarEnMeGusta(*datos);
}

// The empty case must leave first: titles, group headers and buttons have no section, and two
// empty optionals compare equal, so the first title would be found. A section whose row is inside
// a folded group gives an invalid index, and with several matches the first wins.
QModelIndex ModeloBarra::indiceDe(const std::optional<Seccion>& seccion) const
{
    if (!seccion)
        return {};
    for (int i = 0; i < static_cast<int>(m_nodos.size()); ++i)
        if (m_nodos[i].seccion == seccion)
            return indiceDeNodo(i);
    return {};
}

// Finds a row by the key construir() gave it, such as "fila:inicio". Rows of a folded group do not
// exist, so their keys give an invalid index until it is opened.
QModelIndex ModeloBarra::indiceDeClave(const QString& clave) const
{
    for (int i = 0; i < static_cast<int>(m_nodos.size()); ++i)
        if (m_nodos[i].clave == clave)
            return indiceDeNodo(i);
    return {};
}
