#include "admin/vistas/tablaadm.h"

#include "app/idioma.h"
#include "ui/colores.h"
#include "ui/letras.h"
#include "ui/textoplano.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaMethod>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Room between columns, and above and below each row's text.
constexpr int kEntreColumnas = 14;
constexpr int kMargenFila = 5;

// Cells as plain text, wrapped within their column, a divider at half opacity under each row.
class DelegadoTablaAdm final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override
    {
        p->save();
        if (opcion.state & QStyle::State_Selected)
            p->fillRect(opcion.rect, opcion.palette.color(QPalette::Highlight));
        p->setFont(opcion.font);
        p->setPen(opcion.palette.color(opcion.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                              : QPalette::WindowText));
        const QRect texto = opcion.rect.adjusted(0, kMargenFila, -kEntreColumnas, -kMargenFila);
        p->setClipRect(texto);
        p->drawText(texto, Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, indice.data().toString());
        p->setClipping(false);
        QColor linea = opcion.palette.color(QPalette::Mid);
        linea.setAlphaF(0.5f);
        p->setPen(linea);
        p->drawLine(opcion.rect.bottomLeft(), opcion.rect.bottomRight());
        // The keyboard's place: the current cell while the table has the focus.
        if (opcion.state & QStyle::State_HasFocus) {
            p->setPen(QPen(opcion.palette.color(QPalette::Highlight), 2));
            p->setBrush(Qt::NoBrush);
            p->drawRect(QRectF(opcion.rect).adjusted(1, 1, -1, -1));
        }
        p->restore();
    }
};

} // namespace

void ModeloTablaAdm::poner(QStringList columnas, Filas filas)
{
    beginResetModel();
    m_columnas = std::move(columnas);
    m_filas = std::move(filas);
    m_ancho = static_cast<int>(m_columnas.size());
    for (const QStringList& f : m_filas)
        m_ancho = std::max(m_ancho, static_cast<int>(f.size()));
    endResetModel();
}

int ModeloTablaAdm::rowCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : static_cast<int>(m_filas.size());
}

int ModeloTablaAdm::columnCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : m_ancho;
}

QVariant ModeloTablaAdm::data(const QModelIndex& indice, int rol) const
{
    if (!indice.isValid() || (rol != Qt::DisplayRole && rol != Qt::ToolTipRole))
        return {};
    const QStringList& fila = m_filas.at(indice.row());
    const QString texto = indice.column() < fila.size() ? fila.at(indice.column()) : QString();
    // A tooltip would read the service's text as markup.
    return rol == Qt::ToolTipRole ? textoPlano::ayuda(texto) : texto;
}

QVariant ModeloTablaAdm::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion != Qt::Horizontal || rol != Qt::DisplayRole)
        return QAbstractTableModel::headerData(seccion, orientacion, rol);
    return seccion < m_columnas.size() ? m_columnas.at(seccion) : QString();
}

QString VistaTablaAdm::seleccionComoTexto() const
{
    QModelIndexList celdas = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    std::sort(celdas.begin(), celdas.end(), [](const QModelIndex& a, const QModelIndex& b) {
        return a.row() != b.row() ? a.row() < b.row() : a.column() < b.column();
    });
    QString texto;
    int fila = -1;
    for (const QModelIndex& c : celdas) {
        if (fila >= 0)
            texto += c.row() != fila ? u'\n' : u'\t';
        fila = c.row();
        texto += c.data().toString();
    }
    return texto;
}

bool VistaTablaAdm::abre(const QKeyEvent* evento) const
{
    const bool tecla = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter || evento->key() == Qt::Key_Space;
    return tecla && !(evento->modifiers() & ~Qt::KeypadModifier) && currentIndex().isValid()
           && isSignalConnected(QMetaMethod::fromSignal(&VistaTablaAdm::abrirFila));
}

bool VistaTablaAdm::event(QEvent* evento)
{
    // The row's own keys come to it before the window's shortcuts (Space plays and pauses elsewhere).
    if (evento->type() == QEvent::ShortcutOverride && abre(static_cast<QKeyEvent*>(evento))) {
        evento->accept();
        return true;
    }
    return QTableView::event(evento);
}

void VistaTablaAdm::keyPressEvent(QKeyEvent* evento)
{
    if (evento == QKeySequence::Copy) {
        QApplication::clipboard()->setText(seleccionComoTexto());
        evento->accept();
        return;
    }
    if (abre(evento)) {
        evento->accept();
        if (!evento->isAutoRepeat())
            Q_EMIT abrirFila(currentIndex().row());
        return;
    }
    QTableView::keyPressEvent(evento);
}

TablaAdm::TablaAdm(const QStringList& columnas, const Filas& filas, std::function<void(int)> alTocar, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tablaAdm"));
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    m_vacio = new QLabel(L("Nada que enseñar."), this);
    m_vacio->setObjectName(QStringLiteral("vacioAdm"));
    m_vacio->setForegroundRole(QPalette::PlaceholderText);
    m_vacio->setContentsMargins(0, 6, 0, 6);
    columna->addWidget(m_vacio);

    m_modelo = new ModeloTablaAdm(this);
    m_vista = new VistaTablaAdm(this);
    m_vista->setObjectName(QStringLiteral("vistaTablaAdm"));
    m_vista->setModel(m_modelo);
    m_vista->setItemDelegate(new DelegadoTablaAdm(m_vista));
    m_vista->setFrameShape(QFrame::NoFrame);
    m_vista->setShowGrid(false);
    m_vista->setWordWrap(true);
    m_vista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_vista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_vista->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_vista->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_vista->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_vista->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_vista->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_vista->verticalHeader()->hide();
    m_vista->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_vista->viewport()->setAutoFillBackground(false);
    m_vista->setFont(letras::conPuntos(font(), 12));
    QHeaderView* cabecera = m_vista->horizontalHeader();
    cabecera->setSectionResizeMode(QHeaderView::Fixed);
    cabecera->setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
    cabecera->setHighlightSections(false);
    cabecera->setSectionsClickable(false);
    cabecera->setFont(letras::conPuntos(font(), 10, QFont::DemiBold));
    cabecera->setStyleSheet(QStringLiteral("QHeaderView::section { background: transparent; border: none;"
                                           " border-bottom: 1px solid palette(mid); padding: 0 0 6px 0;"
                                           " color: palette(placeholder-text); }"));
    columna->addWidget(m_vista);
    // Tab leaves the table instead of walking its cells.
    m_vista->setTabKeyNavigation(false);
    if (alTocar) {
        m_vista->viewport()->setCursor(Qt::PointingHandCursor);
        connect(m_vista, &QAbstractItemView::clicked, this, [alTocar](const QModelIndex& i) { alTocar(i.row()); });
        connect(m_vista, &VistaTablaAdm::abrirFila, this, [alTocar](int fila) { alTocar(fila); });
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_modelo->poner(columnas, filas);
    medir();
}

void TablaAdm::setFilas(const Filas& filas)
{
    m_modelo->poner(m_modelo->columnas(), filas);
    medir();
}

void TablaAdm::changeEvent(QEvent* evento)
{
    QWidget::changeEvent(evento);
    if (evento->type() == QEvent::FontChange)
        medir();
}

void TablaAdm::medir()
{
    const bool vacia = m_modelo->filas().isEmpty();
    // Without rows the headings have nothing to head.
    m_vacio->setVisible(vacia);
    m_vista->setVisible(!vacia);
    if (vacia)
        return;
    const QFontMetrics celdas(m_vista->font());
    const QFontMetrics titulos(m_vista->horizontalHeader()->font());
    const int columnas = m_modelo->columnCount();
    const auto& filas = m_modelo->filas();
    // The widest line of each text.
    std::vector<int> anchos(static_cast<size_t>(columnas), 0);
    for (int c = 0; c < columnas; ++c) {
        if (c < m_modelo->columnas().size())
            anchos[c] = titulos.horizontalAdvance(m_modelo->columnas().at(c));
    }
    // Thousands of cells: the plain ones (Latin letters, digits, signs) are summed from each
    // character's advance, which shaping never makes narrower by more than kerning takes, so a
    // column is never too narrow; other scripts are shaped whole.
    // Advances are fractional: summed rounded, a text can come out a pixel short and its last
    // letter wrap out of sight.
    const QFontMetricsF celdasF(m_vista->font());
    std::array<qreal, 0x300> avances{};
    const auto linea = [&celdasF, &avances](QStringView l) {
        qreal a = 0;
        for (const QChar c : l) {
            const char16_t u = c.unicode();
            if (u >= avances.size())
                return static_cast<int>(std::ceil(celdasF.horizontalAdvance(l.toString())));
            if (avances[u] <= 0)
                avances[u] = std::max<qreal>(0.01, celdasF.horizontalAdvance(c));
            a += avances[u];
        }
        return static_cast<int>(std::ceil(a));
    };
    const auto ancho = [&linea](const QString& t) {
        int a = 0;
        for (const QStringView l : QStringView(t).split(u'\n'))
            a = std::max(a, linea(l));
        return a;
    };
    std::vector<std::vector<int>> medidas(filas.size());
    for (qsizetype f = 0; f < filas.size(); ++f) {
        const QStringList& fila = filas.at(f);
        medidas[f].resize(fila.size());
        for (qsizetype c = 0; c < fila.size(); ++c) {
            const int a = ancho(fila.at(c));
            medidas[f][c] = a;
            anchos[c] = std::max(anchos[c], a);
        }
    }
    for (int c = 0; c < columnas; ++c)
        m_vista->setColumnWidth(c, std::min(anchos[c], kAnchoMaximo) + kEntreColumnas);

    // One line per row, more only where a cell breaks or is wider than its column; three at most.
    const int alturaLinea = celdas.lineSpacing();
    const int unaLinea = alturaLinea + 2 * kMargenFila;
    m_vista->verticalHeader()->setDefaultSectionSize(unaLinea);
    m_vista->verticalHeader()->setMinimumSectionSize(1);
    int alto = 0;
    for (qsizetype f = 0; f < filas.size(); ++f) {
        int lineas = 1;
        const QStringList& fila = filas.at(f);
        for (qsizetype c = 0; c < fila.size(); ++c) {
            if (medidas[f][c] <= kAnchoMaximo && !fila.at(c).contains(u'\n'))
                continue;
            const QRect r = celdas.boundingRect(QRect(0, 0, std::min(anchos[c], kAnchoMaximo), 100000),
                                                Qt::TextWrapAnywhere, fila.at(c));
            lineas = std::max(lineas, std::min(kLineasMaximas, (r.height() + alturaLinea - 1) / alturaLinea));
        }
        const int h = lineas * alturaLinea + 2 * kMargenFila;
        if (h != unaLinea)
            m_vista->setRowHeight(static_cast<int>(f), h);
        alto += h;
    }
    m_altoFilas = alto;
    m_anchoColumnas = 0;
    for (int c = 0; c < columnas; ++c)
        m_anchoColumnas += m_vista->columnWidth(c);
    ajustarAlto();
}

void TablaAdm::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    ajustarAlto();
}

void TablaAdm::ajustarAlto()
{
    if (vacia())
        return;
    const int cabecera = m_vista->horizontalHeader()->sizeHint().height();
    // The table scrolls sideways only when its columns are wider than the screen.
    const int barra = m_anchoColumnas > width() ? m_vista->horizontalScrollBar()->sizeHint().height() : 0;
    m_vista->setFixedHeight(cabecera + m_altoFilas + barra + 1);
}
