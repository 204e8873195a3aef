#pragma once

#include "requests/vistas/filapeticion.h"
#include "tracks/listafilas.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>

#include <functional>

class ListaPeticiones;

// The requests a list shows, one row each.
class ModeloPeticiones : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    const QList<Peticion>& peticiones() const { return m_lista; }
    void setPeticiones(const QList<Peticion>& lista);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<Peticion> m_lista;
};

// Paints each request as a FilaPeticion, each as tall as its text.
class DelegadoPeticiones : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DelegadoPeticiones(ListaPeticiones& lista);
    void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& index) const override;

private:
    ListaPeticiones& m_lista;
};

// One section's requests, as tall as its rows (the screen scrolls, not the list). In the queue the
// rows are numbered and the first and last know it.
class ListaPeticiones : public ListaFilas<FilaPeticion>
{
    Q_OBJECT
public:
    ListaPeticiones(Peticiones* pet, bool esCola, std::function<void(const Peticion&)> buscar, QWidget* parent = nullptr);

    void setPeticiones(const QList<Peticion>& lista);
    ModeloPeticiones* modelo() const { return m_modelo; }
    FilaPeticion fila(int fila) const override;
    // Where the row's part stands, in viewport coordinates (tests press there).
    QRect rectDe(int fila, FilaPeticion::Zona zona) const;

protected:
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void contextMenuEvent(QContextMenuEvent* evento) override;
    bool viewportEvent(QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;

private:
    void ajustarAlto();

    Peticiones* m_pet;
    bool m_esCola;
    std::function<void(const Peticion&)> m_buscar;
    ModeloPeticiones* m_modelo;
};
