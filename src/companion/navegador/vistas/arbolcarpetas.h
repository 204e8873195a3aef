#pragma once

#include "companion/navegador/modeloarbolcompa.h"
#include "playlists/vistas/modelosplaylists.h"

#include <QListView>
#include <QStyledItemDelegate>

class QTimer;

// Paints one row of the companion's tree: the disclosure sign, the tinted symbol, the name and its
// count, indented by depth; the spinner, "vacía" and "Nueva playlist" rows below an open folder.
class DelegadoArbolCompa : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& index) const override;
    void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& index) const override;

    // Where the disclosure sign of a row at this depth sits.
    static QRect rectSigno(const QRect& fila, int nivel);
    static QColor colorDe(const ItemCarpeta& item);

    // The spinner's turn, in degrees.
    int giro = 0;
    // The id of the playlist row a drag is over.
    std::optional<QString> bajoArrastre;
};

// The wide companion's left column: the folders of the tree and the member's playlists. The chosen
// node is the model's selection; the wide layout follows it. The member's playlists take dropped
// tracks and open their menu on a secondary click.
class ArbolCarpetas : public QListView
{
    Q_OBJECT
public:
    // The member's playlists and likes reach the model through `ModeloArbolCompa::seguir`.
    ArbolCarpetas(ArbolCompa& arbol, Preferencias& preferencias, QWidget* parent = nullptr);
    // `mp`: the member's playlists the drops and menus act on (the program's own above).
    ArbolCarpetas(ArbolCompa& arbol, Preferencias& preferencias, const ModelosPlaylists& mp, QWidget* parent = nullptr);

    ModeloArbolCompa& modelo() { return m_modelo; }
    // The id of the member's playlist at `punto` (viewport coordinates); nothing over any other row.
    std::optional<QString> playlistEn(const QPoint& punto) const;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void seguirGiro();

    // The playlist row under a drag, lit.
    void iluminar(const std::optional<QString>& id);

    ModelosPlaylists m_mp;
    ModeloArbolCompa m_modelo;
    DelegadoArbolCompa m_delegado;
    QTimer* m_giro;
    std::optional<QString> m_bajoArrastre;
};
