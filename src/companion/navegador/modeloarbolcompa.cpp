/*
 * Turns a folder tree that loads piece by piece into a flat list of rows for a view. The stored
 * text of open ids, the children the tree holds, the member's playlists and the likes count all
 * feed reconstruir(), which walks the roots through anadir(), swaps the rows in one model reset
 * and only then starts the loads queued by the walk. Opening or closing a folder just writes the
 * preference, and the rows follow from its change signal. The choice is kept as a node, not a row
 * number, so it outlives a rebuild.
 */
#include "companion/navegador/modeloarbolcompa.h"

#include "app/claves.h"
#include "app/idioma.h"
#include "app/estadovecinos.h"
#include "app/preferencias.h"
#include "playlists/copiasplaylists.h"
#include "playlists/misplaylists.h"

#include <algorithm>
#include <utility>

namespace arbolCompa {

QStringList abiertas(const QString& texto)
{
    return texto.split(u'\n', Qt::SkipEmptyParts);
}

// Sorting gives the same set of ids the same text whatever the order of the clicks: b, a with c
// added gives a, b, c, and toggling b next leaves a, c. Removing takes out repeated copies of the
// id too.
QString alternar(const QString& texto, const QString& id)
{
    QStringList ids = abiertas(texto);
    if (ids.contains(id))
        ids.removeAll(id);
    else
        ids << id;
    std::sort(ids.begin(), ids.end());
    return ids.join(u'\n');
}

} // namespace arbolCompa

// The signals are connected before the first build because that build already starts loads for
// folders remembered as open, and a load that ends at once must still reach reconstruir().
ModeloArbolCompa::ModeloArbolCompa(ArbolCompa& arbol, Preferencias& preferencias, QObject* parent)
    : QAbstractListModel(parent), m_arbol(arbol), m_preferencias(preferencias)
{
    connect(&m_arbol, &ArbolCompa::hijosChanged, this, &ModeloArbolCompa::reconstruir);
    connect(&m_preferencias.cambios(claves::compaAbiertas), &CambioPreferencia::cambio, this, &ModeloArbolCompa::reconstruir);
    reconstruir();
}

int ModeloArbolCompa::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_filas.size());
}

// The pointer leads into m_filas, so it lasts only until the next rebuild. Rows out of range give
// null, including the -1 of an invalid index.
const ModeloArbolCompa::Fila* ModeloArbolCompa::fila(int row) const
{
    return row >= 0 && row < m_filas.size() ? &m_filas[row] : nullptr;
}

QVariant ModeloArbolCompa::data(const QModelIndex& index, int role) const
{
    const Fila* f = fila(index.row());
    if (!f || index.parent().isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        switch (f->tipo) {
        case Tipo::carpeta: return f->item.nombre;
        case Tipo::cargando: return QString();
        case Tipo::vacia: return L("vacía");
        case Tipo::nueva: return L("Nueva playlist");
        case Tipo::fallo: return L("No se pudo cargar · Reintentar");
        }
        return {};
    case RolTipo: return int(f->tipo);
    case RolNivel: return f->nivel;
    case RolAbierta: return f->abierta;
    case RolElegida: return f->tipo == Tipo::carpeta && elegida(f->item);
    default: return {};
    }
}

void ModeloArbolCompa::setMias(const QList<Mia>& mias)
{
    // Equal data stops here: a reset makes views drop their current index and selection, and
    // seguir() reads everything again on each signal, changed or not.
    if (mias == m_mias)
        return;
    m_mias = mias;
    reconstruir();
}

// No value and zero differ: without a value the likes row is left out, with 0 it is shown with a
// count of 0.
void ModeloArbolCompa::setMeGusta(std::optional<qint64> cuantos)
{
    if (cuantos == m_meGusta)
        return;
    m_meGusta = cuantos;
    reconstruir();
}

void ModeloArbolCompa::seguir(MisPlaylists& mis, CopiasPlaylists& copias, EstadoVecinos& estado)
{
    // The lambda keeps references to all three objects, so they must live as long as either signal
    // can still arrive.
    const auto leer = [this, &mis, &copias, &estado] {
        QList<Mia> mias;
        for (const MiPlaylist& p : mis.lista())
            mias << Mia{p.id, p.nombre, p.temas.size(), copias.esSinInternet(p.id)};
        setMias(mias);
        setMeGusta(estado.meGusta());
    };
    connect(&mis, &MisPlaylists::listaChanged, this, leer);
    connect(&mis, &MisPlaylists::sinInternetChanged, this, leer);
    connect(&estado, &EstadoVecinos::barraChanged, this, leer);
    leer();
}

void ModeloArbolCompa::setSeleccion(const std::optional<NodoCompa>& nodo)
{
    if (nodo == m_sel)
        return;
    m_sel = nodo;
    // The whole range is announced because the old and the new node may each light several rows.
    // With no rows there is no valid first or last index to send.
    if (!m_filas.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_filas.size()) - 1), {RolElegida});
    Q_EMIT seleccionChanged();
}

void ModeloArbolCompa::clic(int row)
{
    const Fila* f = fila(row);
    if (f && f->tipo == Tipo::fallo) {
        m_arbol.cargarHijos(f->item);  // runs on by itself; the tree announces what it stores
        return;
    }
    if (!f || f->tipo != Tipo::carpeta)
        return;
    setSeleccion(elegida(f->item) ? std::nullopt : std::optional<NodoCompa>(f->item.nodo));
}

void ModeloArbolCompa::dobleClic(int row)
{
    const Fila* f = fila(row);
    if (f && f->tipo == Tipo::carpeta && f->item.expandible)
        alternar(f->item.id);
}

// Leaves m_filas alone: the preference's change signal, connected in the constructor, brings the
// rebuild.
void ModeloArbolCompa::alternar(const QString& id)
{
    m_preferencias.fijar(claves::compaAbiertas, arbolCompa::alternar(m_preferencias.valor(claves::compaAbiertas), id));
}

// Adds the item's row and, if it is open, everything below it, depth first, so a parent stands
// right above its children. The ids from the root down to here travel in camino.
void ModeloArbolCompa::anadir(const ItemCarpeta& item, int nivel, QSet<QString>& camino, QList<Fila>& filas)
{
    // An id already on the path is shown closed, which ends the recursion when a folder turns up
    // beneath itself: in A > B > A the inner A gets a row but no children.
    const bool abierta = item.expandible && m_abiertas.contains(item.id) && !camino.contains(item.id);
    filas << Fila{Tipo::carpeta, item, nivel, abierta};
    if (!abierta)
        return;
    camino.insert(item.id);
    const int debajo = nivel + 1;
    // This folder's children come from m_meGusta and m_mias, never from the tree, so it has no
    // spinner or failure row and queues no load.
    if (item.nodo.caso == NodoCompa::Caso::misPlaylists) {
        if (m_meGusta) {
            ItemCarpeta g;
            g.id = QStringLiteral("megusta");
            g.nombre = L("Me gusta");
            g.icono = QStringLiteral("heart.fill");
            g.tinta = TintaCarpeta::zenobra;
            g.nodo = NodoCompa::de(NodoCompa::Caso::meGusta);
            g.cuantos = *m_meGusta;
            anadir(g, debajo, camino, filas);
        }
        for (const Mia& p : std::as_const(m_mias)) {
            ItemCarpeta m;
            m.id = QStringLiteral("mia:") + p.id;
            m.nombre = p.nombre;
            m.icono = p.sinInternet ? QStringLiteral("arrow.down.circle.fill") : QStringLiteral("music.note.list");
            m.tinta = TintaCarpeta::pool;
            m.nodo = NodoCompa::miPlaylist(p.id);
            m.cuantos = p.temas;
            anadir(m, debajo, camino, filas);
        }
        filas << Fila{Tipo::nueva, {}, debajo, false};
    } else if (const auto it = m_arbol.hijos().constFind(item.id); it != m_arbol.hijos().cend()) {
        for (const ItemCarpeta& h : *it)
            anadir(h, debajo, camino, filas);
        // A stored empty list means the load ended with nothing in it; an id with no stored list
        // falls through to the failure or spinner branches.
        if (it->isEmpty())
            filas << Fila{Tipo::vacia, {}, debajo, false};
    } else if (m_arbol.fallidas().contains(item.id) && m_pedidos.contains(item.id)) {
        // Failed in this opening. The row holds the folder's own item: the retry asks for its
        // children; a new opening asks again by itself.
        filas << Fila{Tipo::fallo, item, debajo, false};
    } else {
        filas << Fila{Tipo::cargando, {}, debajo, false};
        // The id is noted as soon as it is queued, so rebuilds during the load, or a second row
        // for the same folder, do not ask again.
        if (!m_pedidos.contains(item.id)) {
            m_pedidos.insert(item.id);
            m_porCargar << item;
        }
    }
    // Off the path again, so the same folder can still open in another branch.
    camino.remove(item.id);
}

void ModeloArbolCompa::reconstruir()
{
    const QStringList abiertas = arbolCompa::abiertas(m_preferencias.valor(claves::compaAbiertas));
    m_abiertas = QSet<QString>(abiertas.cbegin(), abiertas.cend());
    // A closed row asks again when it opens next.
    m_pedidos.intersect(m_abiertas);
    // Built aside, so views keep a consistent set of old rows until the reset begins.
    QList<Fila> filas;
    QSet<QString> camino;
    for (const ItemCarpeta& raiz : ArbolCompa::raices())
        anadir(raiz, 0, camino, filas);
    beginResetModel();
    m_filas = std::move(filas);
    endResetModel();
    // Started once the rows stand: a load that ends at once rebuilds them again.
    const QList<ItemCarpeta> porCargar = std::exchange(m_porCargar, {});
    // The queue was moved to a local list, so a rebuild set off inside this loop can queue items
    // of its own without disturbing the iteration.
    for (const ItemCarpeta& item : porCargar)
        m_arbol.cargarHijos(item);  // runs on by itself; the tree announces what it stores
}
