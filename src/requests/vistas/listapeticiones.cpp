#include "requests/vistas/listapeticiones.h"

#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

void ModeloPeticiones::setPeticiones(const QList<Peticion>& lista)
{
    beginResetModel();
    m_lista = lista;
    endResetModel();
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

DelegadoPeticiones::DelegadoPeticiones(ListaPeticiones& lista) : QStyledItemDelegate(&lista), m_lista(lista) {}

void DelegadoPeticiones::paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& index) const
{
    m_lista.fila(index.row()).pintar(*p, rectPintado(opcion.rect, opcion.widget), opcion.palette, opcion.font,
                                     FilaPeticion::Zona::nada);
}

QSize DelegadoPeticiones::sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& index) const
{
    const int ancho = std::max(m_lista.viewport()->width(), 300);
    return {ancho, m_lista.fila(index.row()).alto(opcion.font, ancho)};
}

ListaPeticiones::ListaPeticiones(Peticiones* pet, bool esCola, std::function<void(const Peticion&)> buscar, QWidget* parent)
    : ListaFilas(parent), m_pet(pet), m_esCola(esCola), m_buscar(std::move(buscar)), m_modelo(new ModeloPeticiones(this))
{
    // Rows as tall as their text.
    setUniformItemSizes(false);
    setModel(m_modelo);
    setItemDelegate(new DelegadoPeticiones(*this));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    ajustarAlto();
}

void ListaPeticiones::setPeticiones(const QList<Peticion>& lista)
{
    m_modelo->setPeticiones(lista);
    ajustarAlto();
}

FilaPeticion ListaPeticiones::fila(int fila) const
{
    const QList<Peticion>& lista = m_modelo->peticiones();
    if (fila < 0 || fila >= lista.size())
        return FilaPeticion(Peticion{}, std::nullopt, false, false, nullptr, {});
    const int n = static_cast<int>(lista.size());
    return FilaPeticion(lista.at(fila), m_esCola ? std::optional<int>(fila + 1) : std::nullopt, m_esCola && fila == 0,
                        m_esCola && fila == n - 1, m_pet, m_buscar);
}

QRect ListaPeticiones::rectDe(int f, FilaPeticion::Zona zona) const
{
    const QModelIndex idx = m_modelo->index(f);
    return fila(f).rectDe(zona, rectDeFila(idx), font()).toAlignedRect();
}

void ListaPeticiones::ajustarAlto()
{
    const int ancho = std::max(viewport()->width(), 300);
    int alto = 0;
    for (int i = 0; i < m_modelo->rowCount(); ++i)
        alto += fila(i).alto(font(), ancho);
    setFixedHeight(alto + 2 * frameWidth());
}

void ListaPeticiones::resizeEvent(QResizeEvent* evento)
{
    ListaFilas::resizeEvent(evento);
    if (evento->size().width() != evento->oldSize().width()) {
        // Wrapped titles and notes change height with the width.
        ajustarAlto();
        doItemsLayout();
    }
}

void ListaPeticiones::wheelEvent(QWheelEvent* evento)
{
    // The list is as tall as its rows: the wheel scrolls the screen around it.
    evento->ignore();
}

void ListaPeticiones::mouseReleaseEvent(QMouseEvent* evento)
{
    if (const std::optional<Clic> clic = soltar(evento))
        clic->fila.accion(clic->zona);
}

void ListaPeticiones::contextMenuEvent(QContextMenuEvent* evento)
{
    menuDeFila(evento);
}

bool ListaPeticiones::viewportEvent(QEvent* evento)
{
    return ayudaDeFila(evento) || ListaFilas::viewportEvent(evento);
}
