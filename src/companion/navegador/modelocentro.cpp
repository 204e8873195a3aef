/*
 * Presents a list of songs as a tree two levels deep, with a song's versions as its children. The
 * internal id of an index says which level it is on and, for a version, which song it belongs to,
 * so no node objects are needed. setFilas() replaces everything in one reset and empties the cache
 * of versions, which versiones() then fills song by song as rows are asked for.
 */
#include "companion/navegador/modelocentro.h"

#include "companion/navegador/filacentro.h"
#include "companion/navegador/listacompa.h"
#include "companion/navegador/reglascentro.h"

namespace {
// A version row's internal id is its song's row plus one; song rows carry 0.
constexpr quintptr kCancion = 0;
} // namespace

ModeloCentro::ModeloCentro(QObject* parent) : QAbstractItemModel(parent) {}

// The current rows are taken at once, then again on each signal. An earlier list is not
// disconnected, so following a second one would let both write the rows.
void ModeloCentro::seguir(ListaCompa& lista)
{
    connect(&lista, &ListaCompa::filasChanged, this, [this, &lista] { setFilas(lista.filas()); });
    setFilas(lista.filas());
}

void ModeloCentro::setFilas(const QList<FilaDato>& filas)
{
    beginResetModel();
    m_filas = filas;
    m_lista = reglasCentro::principales(m_filas);
    // One empty slot per row: m_versiones must keep the length of m_filas, because versiones()
    // indexes both with the same number.
    m_versiones.assign(size_t(m_filas.size()), std::nullopt);
    endResetModel();
}

// The row must be in range, as nothing is checked here. No value means not worked out yet, while
// an empty list is a finished answer for a song without versions to show. The reference holds
// until the next setFilas().
const QList<Tema>& ModeloCentro::versiones(int fila) const
{
    std::optional<QList<Tema>>& v = m_versiones[size_t(fila)];
    if (!v) {
        const FilaDato& f = m_filas[fila];
        v = FilaCentro::conVersiones(f) ? FilaCentro::ordenar(f.tema, f.versiones) : QList<Tema>();
    }
    return *v;
}

QModelIndex ModeloCentro::index(int row, int column, const QModelIndex& parent) const
{
    if (column < 0 || column >= columnCount(parent) || row < 0 || row >= rowCount(parent))
        return {};
    // The third version of the song in row 4 gets row 2 and internal id 5; parent() takes the one
    // off again and returns row 4.
    return createIndex(row, column, parent.isValid() ? quintptr(parent.row()) + 1 : kCancion);
}

QModelIndex ModeloCentro::parent(const QModelIndex& index) const
{
    if (!index.isValid() || index.internalId() == kCancion)
        return {};
    return createIndex(int(index.internalId() - 1), 0, kCancion);
}

int ModeloCentro::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(m_filas.size());
    // Version rows have no children, which ends the tree at the second level.
    if (parent.internalId() != kCancion || parent.column() != 0)
        return 0;
    return int(versiones(parent.row()).size());
}

int ModeloCentro::columnCount(const QModelIndex&) const
{
    return 1;
}

// Answers from the song's data alone, so a view can draw the expand arrow without having the
// versions sorted, as rowCount() would.
bool ModeloCentro::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return !m_filas.isEmpty();
    return parent.internalId() == kCancion && parent.column() == 0 && FilaCentro::conVersiones(m_filas[parent.row()]);
}

const FilaDato* ModeloCentro::fila(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    // Both levels lead to a song: its own row, or the id less one for a version.
    const int n = index.internalId() == kCancion ? index.row() : int(index.internalId() - 1);
    return n >= 0 && n < m_filas.size() ? &m_filas[n] : nullptr;
}

std::optional<Tema> ModeloCentro::version(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this || index.internalId() == kCancion)
        return std::nullopt;
    const QList<Tema>& v = versiones(int(index.internalId() - 1));
    return index.row() < v.size() ? std::optional<Tema>(v[index.row()]) : std::nullopt;
}

QVariant ModeloCentro::data(const QModelIndex& index, int role) const
{
    const FilaDato* f = fila(index);
    if (!f)
        return {};
    const bool cancion = index.internalId() == kCancion;
    switch (role) {
    case Qt::DisplayRole:
        if (cancion)
            return f->titulo;
        if (const std::optional<Tema> t = version(index))
            return t->version;
        return {};
    // Counts from zero, so the first song is even; version rows always give false.
    case RolPar: return cancion && index.row() % 2 == 0;
    default: return {};
    }
}
