#pragma once

#include "ui/gestos.h"
#include "ui/textoplano.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QRect>
#include <QResizeEvent>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <optional>

// Where a row of `vista` (a list) is painted, from the rectangle the list laid the item out in:
// the list lays rows out as wide as its viewport would be without a scroll bar, and cuts them to
// the viewport it has. Painting and hit-testing both take this one rectangle, so a row's buttons
// are hit where they are drawn whether or not the list scrolls.
inline QRect rectPintado(const QRect& item, const QWidget* vista)
{
    const auto* lista = qobject_cast<const QAbstractScrollArea*>(vista);
    if (!lista)
        return item;
    QRect r = item;
    r.setWidth(std::min(r.width(), lista->viewport()->width()));
    return r;
}

// What the track list and the download list do alike with the pointer: a press is followed from
// one part of a row to its release on that same part, a press on the row itself selects it and a
// double click there plays it. `Fila` is the row each index paints (FilaTema, FilaDescarga): it
// has a `Zona` with `nada` and `fila`, and answers zona(), rectDe(), seleccionar() and tocar(); lists
// whose rows also answer ayuda() and llenarMenu() get their hover help and context menu from here.
// The row under the pointer and the part of it there; moving repaints the row left and the row entered.
template <typename Zona>
struct EncimaDeFila
{
    QPersistentModelIndex indice;
    Zona zona = Zona::nada;

    void mover(QListView& lista, const QModelIndex& idx, Zona z)
    {
        if (z == zona && idx == QModelIndex(indice))
            return;
        if (indice.isValid())
            lista.viewport()->update(lista.visualRect(indice));
        zona = z;
        indice = idx;
        if (idx.isValid())
            lista.viewport()->update(lista.visualRect(idx));
    }
    void olvidar(QListView& lista) { mover(lista, QModelIndex(), Zona::nada); }
};

template <typename Fila>
class ListaFilas : public QListView
{
public:
    using Zona = typename Fila::Zona;

    explicit ListaFilas(QWidget* parent = nullptr) : QListView(parent)
    {
        setUniformItemSizes(true);
        setMouseTracking(true);
        setSelectionMode(QAbstractItemView::NoSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFrameShape(QFrame::NoFrame);
    }

    virtual Fila fila(int fila) const = 0;
    // The row of `idx` as it is painted, in viewport coordinates.
    QRect rectDeFila(const QModelIndex& idx) const { return rectPintado(visualRect(idx), this); }

protected:
    // A release on the part of the row that was pressed: that row, the part and where the part
    // stands on the screen (for what opens beside it).
    struct Clic
    {
        Fila fila;
        Zona zona;
        QRect donde;
    };

    void mousePressEvent(QMouseEvent* evento) override
    {
        setFocus(Qt::MouseFocusReason);
        m_inicio.reset();
        m_pulsada = QPersistentModelIndex();
        m_zonaPulsada = Zona::nada;
        evento->accept();
        if (evento->button() != Qt::LeftButton)
            return;
        const QPoint pos = evento->position().toPoint();
        const QModelIndex idx = indexAt(pos);
        if (!idx.isValid())
            return;
        const Fila f = fila(idx.row());
        m_inicio = pos;
        m_pulsada = idx;
        m_zonaPulsada = f.zona(rectDeFila(idx), pos, font());
        if (m_zonaPulsada == Zona::fila)
            f.seleccionar();
    }

    void mouseDoubleClickEvent(QMouseEvent* evento) override
    {
        const QPoint pos = evento->position().toPoint();
        const QModelIndex idx = indexAt(pos);
        if (evento->button() == Qt::LeftButton && idx.isValid()
            && fila(idx.row()).zona(rectDeFila(idx), pos, font()) == Zona::fila) {
            const Fila f = fila(idx.row());
            f.seleccionar();
            f.tocar();
            m_inicio.reset();
            evento->accept();
            return;
        }
        // The row's buttons take a second quick click as another click.
        mousePressEvent(evento);
    }

    // Ends the press on a left release; the click when it lands on the part pressed.
    std::optional<Clic> soltar(QMouseEvent* evento)
    {
        evento->accept();
        if (!m_inicio || !m_pulsada.isValid() || evento->button() != Qt::LeftButton)
            return std::nullopt;
        m_inicio.reset();
        const QPoint pos = evento->position().toPoint();
        const QModelIndex idx = indexAt(pos);
        if (idx != QModelIndex(m_pulsada))
            return std::nullopt;
        const Fila f = fila(idx.row());
        const QRect r = rectDeFila(idx);
        const Zona zona = f.zona(r, pos, font());
        if (zona != m_zonaPulsada)
            return std::nullopt;
        const QRect local = f.rectDe(zona, r, font()).toAlignedRect();
        return Clic{f, zona, QRect(viewport()->mapToGlobal(local.topLeft()), local.size())};
    }

    // The context menu of the row under the pointer, built from the row's state now.
    void menuDeFila(QContextMenuEvent* evento)
    {
        const QModelIndex idx = indexAt(evento->pos());
        if (!idx.isValid())
            return;
        QMenu menu(this);
        fila(idx.row()).llenarMenu(menu);
        Gestos::actual().mostrarMenu(menu, evento->globalPos());
    }

    // The hover help of the part of a row under the pointer, shown as plain text (titles come from
    // outside). True when `evento` was the viewport's tooltip event.
    bool ayudaDeFila(QEvent* evento)
    {
        if (evento->type() != QEvent::ToolTip)
            return false;
        auto* ayuda = static_cast<QHelpEvent*>(evento);
        const QModelIndex idx = indexAt(ayuda->pos());
        QString texto;
        QRect zonaRect;
        if (idx.isValid()) {
            const Fila f = fila(idx.row());
            const QRect r = rectDeFila(idx);
            const Zona z = f.zona(r, ayuda->pos(), font());
            texto = f.ayuda(z);
            zonaRect = f.rectDe(z, r, font()).toAlignedRect();
        }
        if (texto.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(ayuda->globalPos(), textoPlano::ayuda(texto), viewport(), zonaRect);
        return true;
    }

    // The press being followed: where, on which row and part.
    std::optional<QPoint> m_inicio;
    QPersistentModelIndex m_pulsada;
    Zona m_zonaPulsada = Zona::nada;
};

// A row list as tall as its rows, inside a page that scrolls: it never scrolls itself (the wheel goes
// to the page), and a new width, which rewraps its rows, sets its height again. Its rows answer
// alto(base, ancho); they are laid out at least `anchoMinimo` wide.
template <typename Fila>
class ListaFilasAlTope : public ListaFilas<Fila>
{
public:
    explicit ListaFilasAlTope(int anchoMinimo, QWidget* parent = nullptr)
        : ListaFilas<Fila>(parent), m_anchoMinimo(anchoMinimo)
    {
    }

    // The width the rows are laid out at.
    int anchoFilas() const { return std::max(this->viewport()->width(), m_anchoMinimo); }
    // Row `i`'s height at `ancho`; a list may keep the heights it measured.
    virtual int altoDeFila(int i, int ancho) const { return this->fila(i).alto(this->font(), ancho); }
    // The list's height set to its rows'.
    void ajustarAlto()
    {
        int alto = 0;
        if (const QAbstractItemModel* m = this->model()) {
            const int ancho = anchoFilas();
            for (int i = 0; i < m->rowCount(); ++i)
                alto += altoDeFila(i, ancho);
        }
        this->setFixedHeight(alto + 2 * this->frameWidth());
    }

protected:
    void resizeEvent(QResizeEvent* evento) override
    {
        ListaFilas<Fila>::resizeEvent(evento);
        if (evento->size().width() != evento->oldSize().width()) {
            ajustarAlto();
            this->doItemsLayout();
        }
    }
    void wheelEvent(QWheelEvent* evento) override { evento->ignore(); }

private:
    int m_anchoMinimo;
};
