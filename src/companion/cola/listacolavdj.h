#pragma once

#include "companion/cola/filacolavdj.h"
#include "tracks/listafilas.h"

#include <QList>
#include <QSet>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

class ListaColaVDJ;
class ModeloTemas;
class QTimer;

// Paints each queued track as a FilaColaVDJ.
class DelegadoColaVDJ : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DelegadoColaVDJ(ListaColaVDJ& lista);

    void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& index) const override;

    // Tests and the benchmark count the rows painted here.
    std::function<void(const Tema&)> alPintar;

private:
    ListaColaVDJ& m_lista;
};

// The queued tracks of VirtualDJ's queue, reorderable: a row dragged within the list moves, tracks
// dropped between rows go in at that place. A download's progress repaints only the rows of its track.
class ListaColaVDJ : public ListaFilas<FilaColaVDJ>
{
    Q_OBJECT
public:
    explicit ListaColaVDJ(const ModelosCola& m, QWidget* parent = nullptr);

    // min(40 × n + 8, 170): one row shows whole, from five on the rest scrolls.
    static int altoPara(int n);

    void setTemas(const QList<Tema>& temas);
    ModeloTemas* modelo() const { return m_modelo; }
    DelegadoColaVDJ* delegado() const { return m_delegado; }
    FilaColaVDJ fila(int fila) const override;

    // The place a drop at `punto` (viewport coordinates) goes to: before the row whose upper half it
    // is on, after it on its lower half, the end below the last row.
    int indiceSoltar(const QPoint& punto) const;
    // The place marked while a drag hovers; nothing otherwise.
    std::optional<int> marca() const { return m_marca; }
    FilaColaVDJ::Zona encima() const { return m_encima.zona; }
    qreal giro() const { return m_giro; }

Q_SIGNALS:
    // A drag the list takes came over it (true) or left it, dropped or not (false).
    void encimaCambiado(bool encima);

protected:
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void contextMenuEvent(QContextMenuEvent* evento) override;
    bool viewportEvent(QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    void dragEnterEvent(QDragEnterEvent* evento) override;
    void dragMoveEvent(QDragMoveEvent* evento) override;
    void dragLeaveEvent(QDragLeaveEvent* evento) override;
    void dropEvent(QDropEvent* evento) override;

private:
    void repintarClave(const QString& clave);
    void alCambiarEnCurso();
    void actualizarGiro();
    void arrastrarFila(const FilaColaVDJ& fila);
    void setMarca(std::optional<int> marca);

    ModelosCola m_m;
    ModeloTemas* m_modelo;
    DelegadoColaVDJ* m_delegado;
    QSet<QString> m_enCurso;
    EncimaDeFila<FilaColaVDJ::Zona> m_encima;
    std::optional<int> m_marca;
    // Set while a drag that began on a row of this list runs.
    bool m_arrastrando = false;
    QTimer* m_giroTimer;
    qreal m_giro = 0;
};
