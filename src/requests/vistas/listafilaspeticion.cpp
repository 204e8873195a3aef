/*
 * Keeps the requests of one list in row order and answers the view by row number. Setting a list
 * rebuilds the rows, the index from track key to rows and the file answers in one reset, because
 * the last two hold row numbers that mean nothing for another list.
 */
#include "requests/vistas/listafilaspeticion.h"

void ModeloPeticiones::setPeticiones(const QList<Peticion>& lista)
{
    beginResetModel();
    m_lista = lista;
    m_filas.clear();
    m_archivos.clear();
    for (int i = 0; i < m_lista.size(); ++i) {
        const std::optional<Tema> t = m_lista.at(i).tema();
        if (!t)
            continue;
        // A track asked for twice keeps both rows: found at 0 and 3, its entry is [0, 3].
        m_filas[t->clave()].append(i);
        // Asked once here, not at every paint: a library on a slow share never holds up painting.
        if (t->origen == Origen::vdj && m_lista.at(i).pendiente())
            m_archivos.insert(i, ArchivoVDJ::mirar(t->id));
    }
    endResetModel();
}

std::optional<ArchivoVDJ> ModeloPeticiones::archivo(int fila) const
{
    const auto it = m_archivos.constFind(fila);
    if (it == m_archivos.cend())
        return std::nullopt;
    return *it;
}

int ModeloPeticiones::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_lista.size());
}

QVariant ModeloPeticiones::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_lista.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_lista.at(index.row()).tituloVisible();
    return {};
}
