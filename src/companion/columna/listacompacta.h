#pragma once

#include "companion/columna/filacompacta.h"
#include "tracks/listafilas.h"

#include <QList>
#include <QStyledItemDelegate>

#include <functional>

class ListaCompacta;
class ModeloTemas;
class QTimer;

// Paints each track as a FilaCompacta.
class DelegadoCompacto : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DelegadoCompacto(ListaCompacta& lista);

    void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& index) const override;

private:
    ListaCompacta& m_lista;
};

// The companion column's list of tracks in compact rows. A click selects, a double click hands the
// track and the whole list to VirtualDJ or the player, a drag carries the track as the console's
// drag does, the secondary click opens the VirtualDJ track menu. Rows repaint as the player, the
// selection, the downloads, pre-listening and the network change.
class ListaCompacta : public ListaFilas<FilaCompacta>
{
    Q_OBJECT
public:
    explicit ListaCompacta(const ModelosCompacta& m = ModelosCompacta::delPrograma(), QWidget* parent = nullptr);

    void setTemas(const QList<Tema>& temas);
    const QList<Tema>& temas() const;
    ModeloTemas* modelo() const { return m_modelo; }
    FilaCompacta fila(int fila) const override;

    FilaCompacta::Zona encima() const { return m_encima.zona; }
    qreal giro() const { return m_giro; }

protected:
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void contextMenuEvent(QContextMenuEvent* evento) override;
    bool viewportEvent(QEvent* evento) override;

private:
    void repintarClave(const QString& clave);
    void actualizarGiro();
    // An MP3 is being extracted from a video this list shows: its handle's spinner turns.
    bool extrayendoMP3() const;
    void arrastrarFila(const FilaCompacta& fila);

    ModelosCompacta m_m;
    ModeloTemas* m_modelo;
    EncimaDeFila<FilaCompacta::Zona> m_encima;
    QTimer* m_giroTimer;
    qreal m_giro = 0;
};
