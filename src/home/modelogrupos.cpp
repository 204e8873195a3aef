/*
 * Feeds a list view with song groups and runs the extra search a row starts when it opens. poner()
 * changes the rows, while open state and search results sit in separate containers keyed by song
 * id, so they survive a change of rows. alternar() starts buscar(), which suspends, then stores
 * its tracks and emits estadoChanged(), unless olvidar() has moved the generation on meanwhile.
 */
#include "home/modelogrupos.h"

#include "base/programa.h"
#include "catalogue/catalogo.h"

#include <QPointer>

ModeloGrupos::ModeloGrupos(BuscaExtra& busca, QObject* parent) : QAbstractListModel(parent), m_busca(busca) {}

int ModeloGrupos::rowCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : static_cast<int>(m_filas.size());
}

QVariant ModeloGrupos::data(const QModelIndex& indice, int rol) const
{
    if (!indice.isValid() || indice.row() >= m_filas.size())
        return {};
    if (rol == Qt::DisplayRole)
        return m_filas.at(indice.row()).principal.titulo;
    return {};
}

void ModeloGrupos::poner(const QList<GrupoTema>& filas)
{
    const qsizetype antes = m_filas.size();
    const bool siguen = filas.size() >= antes && std::equal(m_filas.cbegin(), m_filas.cend(), filas.cbegin());
    if (siguen) {
        if (filas.size() == antes)
            return;
        // Going from 10 songs to 15 announces rows 10 to 14; from an empty list, a first filling
        // is also an insertion and not a rebuild.
        beginInsertRows({}, static_cast<int>(antes), static_cast<int>(filas.size() - 1));
        m_filas = filas;
        endInsertRows();
        return;
    }
    beginResetModel();
    m_filas = filas;
    ++m_rehechas;
    endResetModel();
}

void ModeloGrupos::olvidar()
{
    ++m_generacion;
    m_abiertos.clear();
    m_extras.clear();
    Q_EMIT estadoChanged();
}

// An empty list means the search ended and found nothing, which differs from no value.
std::optional<QList<Tema>> ModeloGrupos::extra(const QString& id) const
{
    const auto it = m_extras.constFind(id);
    if (it == m_extras.cend())
        return std::nullopt;
    return *it;
}

void ModeloGrupos::alternar(int fila, const QString& medio)
{
    if (fila < 0 || fila >= m_filas.size())
        return;
    const GrupoTema& g = m_filas.at(fila);
    const QString id = g.id();
    // remove() tells whether the song was open, so one call both closes it and decides the
    // direction.
    const bool abre = !m_abiertos.remove(id);
    if (abre)
        m_abiertos.insert(id);
    Q_EMIT estadoChanged();
    // Each opening of a song not searched yet asks again: the last search to end is kept.
    if (abre && !m_extras.contains(id))
        buscar(g, medio == QStringLiteral("video"));
}

// The group is taken by value: the coroutine outlives the call, and m_filas may change while it
// waits.
QCoro::Task<> ModeloGrupos::buscar(GrupoTema g, bool soloVideo)
{
    QPointer<ModeloGrupos> vivo(this);
    const quint64 generacion = m_generacion;
    const TopItem item{0, g.principal.titulo, g.principal.artista, g.principal.portada};
    QList<Tema> encontrados = co_await m_busca.buscar(item, soloVideo);
    // The search goes on after the row closes; its result belongs to the song's id, not to a row.
    if (!vivo || generacion != m_generacion)
        co_return;
    m_extras.insert(g.id(), std::move(encontrados));
    Q_EMIT estadoChanged();
}

ExtraDelCatalogo& ExtraDelCatalogo::shared()
{
    return Programa::de<ExtraDelCatalogo>();
}

QCoro::Task<QList<Tema>> ExtraDelCatalogo::buscar(TopItem item, bool soloVideo)
{
    QList<Tema> encontrados;
    if (!soloVideo) {
        if (const std::optional<Tema> audio = co_await m_catalogo.resolverFonarium(item))
            encontrados.append(*audio);
    }
    encontrados.append(co_await Catalogo::videosOriginales(item, 2));
    co_return encontrados;
}
