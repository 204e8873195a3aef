#pragma once

#include "tracks/listafilas.h"

#include <QAbstractListModel>
#include <QJsonObject>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QStyledItemDelegate>

#include <functional>
#include <vector>

class QFont;
class QMenu;
class QPainter;
class QPalette;

// One comment of the staff inbox as its list paints it: who sent it and its grey line with "Copiar"
// at its end, the message (a word longer than the card breaks at its edge), and the buttons its
// fields allow; dimmed when attended. It keeps no state: the list says whether its mark is on its
// way and which button has the keyboard, and its buttons call the list's handlers.
class FilaComentario
{
public:
    enum class Zona { nada, fila, responder, cuenta, informe, atendido, copiar };
    struct Acciones
    {
        std::function<void(const QJsonObject&)> responder;
        std::function<void(qint64)> verCuenta;
        std::function<void(const QString&)> verInforme;
        std::function<void(const QJsonObject&)> atendido;
    };

    FilaComentario(const QJsonObject& c, bool marcando = false, const Acciones* acciones = nullptr);

    const QJsonObject& comentario() const { return m_c; }
    // "nombre", else "usuario".
    QString nombre() const;
    QString linea() const;
    QString mensaje() const;
    bool tenue() const { return m_hecho; }
    qreal opacidad() const;
    // The buttons the comment offers, left to right.
    QList<Zona> botones() const;
    // Every part Tab stops at, in reading order: "Copiar", then the buttons.
    QList<Zona> paradas() const;
    // A button takes a press ("✓ Atendido" not while its mark is on its way).
    bool activo(Zona zona) const;
    QString titulo(Zona zona) const;

    // The row's height for this width, the gap under the card included.
    int alto(const QFont& base, int ancho) const;
    // `foco` is the part that has the keyboard, ringed.
    void pintar(QPainter& p, const QRect& rect, const QPalette& paleta, const QFont& base, Zona encima,
                Zona foco = Zona::nada) const;
    Zona zona(const QRect& rect, const QPoint& punto, const QFont& base) const;
    QRectF rectDe(Zona zona, const QRect& rect, const QFont& base) const;
    QString ayuda(Zona) const { return {}; }

    void seleccionar() const {}
    void tocar() const {}
    void accion(Zona zona) const;
    void llenarMenu(QMenu& menu) const;

    static constexpr int kEntreTarjetas = 12;

private:
    struct Disposicion;
    Disposicion disponer(const QRect& rect, const QFont& base) const;

    QJsonObject m_c;
    bool m_hecho;
    bool m_marcando;
    const Acciones* m_acciones;
};

// The comments a list shows, one row each; the message is the row's text.
class ModeloComentarios : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    const QList<QJsonObject>& comentarios() const { return m_cs; }
    void setComentarios(const QList<QJsonObject>& cs);
    int rowCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol) const override;

private:
    QList<QJsonObject> m_cs;
};

class ListaComentarios;

class DelegadoComentarios : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DelegadoComentarios(ListaComentarios& lista);
    void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override;
    QSize sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override;

private:
    ListaComentarios& m_lista;
};

// The inbox's comments as one painted list, as tall as its rows (the screen scrolls, not the
// list): hundreds of comments are one widget, and only the rows in sight are painted.
class ListaComentarios : public ListaFilasAlTope<FilaComentario>
{
    Q_OBJECT
public:
    explicit ListaComentarios(FilaComentario::Acciones acciones, QWidget* parent = nullptr);

    void setComentarios(const QList<QJsonObject>& cs);
    ModeloComentarios* modelo() const { return m_modelo; }
    int cuantos() const { return m_modelo->rowCount(); }
    FilaComentario fila(int fila) const override;
    // Where the row's part stands, in viewport coordinates (tests press there).
    QRect rectDe(int fila, FilaComentario::Zona zona) const;
    // The row's height at the list's width, measured once per width.
    int altoDe(int fila) const;
    int altoDeFila(int fila, int) const override { return altoDe(fila); }

    // The row and part that have the keyboard; row -1 when none.
    int filaConFoco() const { return m_foco.fila; }
    FilaComentario::Zona zonaConFoco() const { return m_foco.zona; }

protected:
    bool focusNextPrevChild(bool siguiente) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void contextMenuEvent(QContextMenuEvent* evento) override;

private:
    friend class DelegadoComentarios;
    struct Foco
    {
        int fila = -1;
        FilaComentario::Zona zona = FilaComentario::Zona::nada;
    };

    // The stop after (or before) `desde` across the rows; none past the last (or first).
    Foco pasar(Foco desde, bool siguiente) const;
    void ponerFoco(Foco foco);
    void hacer(const FilaComentario& fila, FilaComentario::Zona zona);

    FilaComentario::Acciones m_acciones;
    ModeloComentarios* m_modelo;
    // Ids whose mark was sent: their button waits for the reload that brings a fresh list.
    QSet<QString> m_marcando;
    EncimaDeFila<FilaComentario::Zona> m_encima;
    Foco m_foco;
    mutable std::vector<int> m_altos;
    mutable int m_anchoAltos = -1;
};
