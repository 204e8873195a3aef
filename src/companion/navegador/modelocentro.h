#pragma once

#include "companion/navegador/filadato.h"

#include <QAbstractItemModel>
#include <QList>

#include <optional>
#include <vector>

class ListaCompa;

// The companion's central list as a two-level model: one row per song, and under a song with two
// versions or more its tracks in display order. Versions are worked out only when a view asks for
// them, so a long list costs nothing until a song is opened.
class ModeloCentro : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Rol {
        RolPar = Qt::UserRole + 1,  // song rows: an even row, for the stripes
    };

    explicit ModeloCentro(QObject* parent = nullptr);
    // Shows the list model's rows from now on.
    void seguir(ListaCompa& lista);
    void setFilas(const QList<FilaDato>& filas);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The song of a row, or the song above a version row.
    const FilaDato* fila(const QModelIndex& index) const;
    // A version row's track; nothing for a song row.
    std::optional<Tema> version(const QModelIndex& index) const;
    // The rows' main tracks, in order: every row's play context.
    const QList<Tema>& lista() const { return m_lista; }

private:
    const QList<Tema>& versiones(int fila) const;

    QList<FilaDato> m_filas;
    QList<Tema> m_lista;
    mutable std::vector<std::optional<QList<Tema>>> m_versiones;
};
