#pragma once

#include "modelobarra.h"

#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QWidget>

class QMenu;
class QTimer;

// Paints the sidebar's rows: section titles, group headers with their chevron (and the sync
// spinner), rows with their symbol and badge, the two buttons, and DJ rows with their picture.
class DelegadoBarra : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& index) const override;

    // Where a DJ row's unfold chevron sits: an 18-point square, wholly clickable.
    static QRect rectChevron(const QRect& fila);
};

// The sidebar's list: a tree over ModeloBarra whose selection is bound both ways to the navigation's
// section, and which keeps its scroll position when the rows are rebuilt.
class ArbolBarra : public QTreeView
{
    Q_OBJECT
public:
    ArbolBarra(ModeloBarra& modelo, Navegacion& nav, QWidget* parent = nullptr);

    ModeloBarra& modelo() const { return m_modelo; }
    // The context menu of a row, built from its state now; nullptr when the row has none.
    QMenu* menuPara(const QModelIndex& index, QWidget* padre);
    // The row that takes the tracks dragged over it now (outlined); invalid when none.
    QModelIndex encima() const { return m_encima; }

Q_SIGNALS:
    // The crate menu's "Borrar crate…": the window asks for confirmation.
    void borrarCrate(const CarpetaPool& crate);

protected:
    void mousePressEvent(QMouseEvent* evento) override;
    bool viewportEvent(QEvent* evento) override;
    void dragMoveEvent(QDragMoveEvent* evento) override;
    void dragLeaveEvent(QDragLeaveEvent* evento) override;
    void dropEvent(QDropEvent* evento) override;

private:
    void setEncima(const QModelIndex& index);

    void sincronizar();
    void alElegir();
    void alPulsar(const QModelIndex& index);
    void seguirGiro();

    ModeloBarra& m_modelo;
    Navegacion& m_nav;
    bool m_sincronizando = false;
    int m_scroll = 0;
    QTimer* m_giro;
    QPersistentModelIndex m_encima;
};

// The sidebar column: the list and, under it, the member's footer.
class BarraLateral : public QWidget
{
    Q_OBJECT
public:
    BarraLateral(ModeloBarra* modelo, Navegacion& nav, QWidget* pie, QWidget* parent = nullptr);

    ArbolBarra* arbol() const { return m_arbol; }
    QSize sizeHint() const override { return {240, 300}; }

private:
    ArbolBarra* m_arbol;
};
