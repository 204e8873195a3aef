#include "admin/vistas/tablaadm.h"

#include "app/idioma.h"
#include "ui/colores.h"
#include "ui/letras.h"
#include "ui/textoplano.h"

#include <QApplication>
#include <QClipboard>
#include <QGlyphRun>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaMethod>
#include <QPainter>
#include <QRawFont>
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

    // A cell of Latin letters, digits and signs that fits on one line is drawn from its glyphs and
    // their kerned advances: breaking it into lines and shaping it took half of a paint at hundreds
    // of cells, for the same pixels but a subpixel here and there. Returns false for any other text,
    // or one whose glyphs the font lacks, which the full path draws (and wraps).
    bool dibujarEnUnaLinea(QPainter* p, const QRect& r, const QString& texto) const
    {
        constexpr qsizetype kLargoMaximo = 256;
        if (texto.size() > kLargoMaximo)
            return false;
        for (const QChar c : texto) {
            if (c.unicode() < 0x20 || c.unicode() >= 0x300)
                return false;
        }
        if (!m_crudo.isValid() || p->font() != m_fuente) {
            m_fuente = p->font();
            m_crudo = QRawFont::fromFont(m_fuente);
        }
        std::array<quint32, kLargoMaximo> glifos;
        std::array<QPointF, kLargoMaximo> avances;
        int n = static_cast<int>(texto.size());
        if (!m_crudo.glyphIndexesForChars(texto.constData(), n, glifos.data(), &n)
            || std::find(glifos.begin(), glifos.begin() + n, 0u) != glifos.begin() + n
            || !m_crudo.advancesForGlyphIndexes(glifos.data(), avances.data(), n, QRawFont::KernedAdvances))
            return false;
        QList<QPointF> lugares(n);
        qreal x = 0;
        for (int i = 0; i < n; ++i) {
            lugares[i] = QPointF(x, 0);
            x += avances[i].x();
        }
        if (x > r.width())
            return false;
        QGlyphRun linea;
        linea.setRawFont(m_crudo);
        linea.setGlyphIndexes(QList<quint32>(glifos.begin(), glifos.begin() + n));
        linea.setPositions(lugares);
        p->drawGlyphRun(QPointF(r.left(), r.top() + m_crudo.ascent()), linea);
        return true;
    }

    void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override
    {
        const bool elegida = opcion.state & QStyle::State_Selected;
        if (elegida)
            p->fillRect(opcion.rect, opcion.palette.color(QPalette::Highlight));
        p->setFont(opcion.font);
        p->setPen(opcion.palette.color(elegida ? QPalette::HighlightedText : QPalette::WindowText));
        const QRect texto = opcion.rect.adjusted(0, kMargenFila, -kEntreColumnas, -kMargenFila);
        p->setClipRect(texto);
        const QString t = indice.data().toString();
        if (!dibujarEnUnaLinea(p, texto, t))
            p->drawText(texto, Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, t);
        p->setClipping(false);
        // A filled pixel row, not a line: a translucent line is drawn pixel by pixel, each cell's
        // handed to the paint threads, most of a frame's time at thousands of cells.
        QColor linea = opcion.palette.color(QPalette::Mid);
        linea.setAlphaF(0.5f);
        const QRect r = opcion.rect;
        p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), linea);
        // The keyboard's place: the current cell while the table has the focus.
        if (opcion.state & QStyle::State_HasFocus) {
            p->setPen(QPen(opcion.palette.color(QPalette::Highlight), 2));
            p->setBrush(Qt::NoBrush);
            p->drawRect(QRectF(r).adjusted(1, 1, -1, -1));
        }
    }

private:
    mutable QFont m_fuente;
    mutable QRawFont m_crudo;
};

// The headings on no background with a line of the mid colour under them, as tall as a style sheet
// with that line and 6 pixels above it made them; drawn here, as a sheet on every table's heading
// was a large share of building a table.
class CabeceraTablaAdm final : public QHeaderView
{
public:
    using QHeaderView::QHeaderView;

protected:
    void paintSection(QPainter* p, const QRect& r, int seccion) const override
    {
        if (!r.isValid() || !model())
            return;
        p->setFont(font());
        p->setPen(palette().color(QPalette::ButtonText));
        p->drawText(r.adjusted(0, 0, 0, -kPieCabecera - 1), Qt::AlignLeft | Qt::AlignTop,
                    model()->headerData(seccion, orientation()).toString());
        p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), palette().color(QPalette::Mid));
    }

    QSize sectionSizeFromContents(int seccion) const override
    {
        const QString texto = model() ? model()->headerData(seccion, orientation()).toString() : QString();
        const int margen = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
        const QSize t = fontMetrics().size(0, texto);
        return {t.width(), margen + t.height() + margen + kPieCabecera + 1};
    }

private:
    // Room under the headings' text, above their line.
    static constexpr int kPieCabecera = 6;
};

} // namespace

void ModeloTablaAdm::poner(QStringList columnas, Filas filas)
{
    beginResetModel();
    m_columnas = std::move(columnas);
    m_filas = std::move(filas);
    m_ancho = static_cast<int>(m_columnas.size());
    for (const QStringList& f : std::as_const(m_filas))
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
    m_vista->setHorizontalHeader(new CabeceraTablaAdm(Qt::Horizontal, m_vista));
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
    // The rows' height and the rows themselves before the view takes the model: each set after
    // would go over every row's section again.
    m_vista->verticalHeader()->setMinimumSectionSize(1);
    m_vista->verticalHeader()->setDefaultSectionSize(altoDeUnaLinea());
    m_modelo->poner(columnas, filas);
    m_vista->setModel(m_modelo);
    columna->addWidget(m_vista);
    // Tab leaves the table instead of walking its cells.
    m_vista->setTabKeyNavigation(false);
    if (alTocar) {
        m_vista->viewport()->setCursor(Qt::PointingHandCursor);
        connect(m_vista, &QAbstractItemView::clicked, this, [alTocar](const QModelIndex& i) { alTocar(i.row()); });
        connect(m_vista, &VistaTablaAdm::abrirFila, this, [alTocar](int fila) { alTocar(fila); });
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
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
    // column is never too narrow; a line in other scripts is shaped whole.
    // Advances are fractional, kept in 64ths of a pixel rounded up: summed rounded to pixels, a text
    // could come out a pixel short and its last letter wrap out of sight.
    const QFontMetricsF celdasF(m_vista->font());
    std::array<quint32, 0x300> avances{};
    constexpr quint32 kPartes = 64;
    const auto lineaEntera = [&celdasF](const QChar* desde, const QChar* hasta) {
        return static_cast<int>(std::ceil(celdasF.horizontalAdvance(QStringView(desde, hasta).toString())));
    };
    // The cells that may take more than one line: wider than a column grows, or broken.
    std::vector<std::pair<qsizetype, qsizetype>> altas;
    // Each row's list and each text are blocks of their own: waiting for them took most of the
    // measuring, so the rows ahead are asked for early, their lists first, then their texts.
    constexpr qsizetype kAdelante = 8;
    for (qsizetype f = 0; f < filas.size(); ++f) {
        const QStringList& fila = filas.at(f);
        if (f + 2 * kAdelante < filas.size())
            __builtin_prefetch(filas.at(f + 2 * kAdelante).constData());
        if (f + kAdelante < filas.size()) {
            for (const QString& t : filas.at(f + kAdelante))
                __builtin_prefetch(t.constData());
        }
        for (qsizetype c = 0; c < fila.size(); ++c) {
            const QString& t = fila.at(c);
            const QChar* inicio = t.constData();
            const QChar* const fin = inicio + t.size();
            int ancho = 0;
            bool partida = false;
            quint32 linea = 0;
            for (const QChar* q = inicio; q != fin; ++q) {
                const char16_t u = q->unicode();
                if (u < avances.size() && u != u'\n') {
                    quint32& a = avances[u];
                    if (!a)
                        a = std::max<quint32>(1, static_cast<quint32>(std::ceil(celdasF.horizontalAdvance(*q) * kPartes)));
                    linea += a;
                } else if (u == u'\n') {
                    ancho = std::max(ancho, static_cast<int>((linea + kPartes - 1) / kPartes));
                    linea = 0;
                    inicio = q + 1;
                    partida = true;
                } else {
                    const QChar* finLinea = std::find(q, fin, QChar(u'\n'));
                    ancho = std::max(ancho, lineaEntera(inicio, finLinea));
                    linea = 0;
                    q = finLinea - 1;
                }
            }
            ancho = std::max(ancho, static_cast<int>((linea + kPartes - 1) / kPartes));
            anchos[c] = std::max(anchos[c], ancho);
            if (partida || ancho > kAnchoMaximo)
                altas.emplace_back(f, c);
        }
    }
    for (int c = 0; c < columnas; ++c)
        m_vista->setColumnWidth(c, std::min(anchos[c], kAnchoMaximo) + kEntreColumnas);

    // One line per row, more only where a cell breaks or is wider than its column; three at most.
    const int alturaLinea = celdas.lineSpacing();
    const int unaLinea = altoDeUnaLinea();
    if (m_vista->verticalHeader()->defaultSectionSize() != unaLinea)
        m_vista->verticalHeader()->setDefaultSectionSize(unaLinea);
    int alto = static_cast<int>(filas.size()) * unaLinea;
    for (size_t i = 0; i < altas.size();) {
        const qsizetype f = altas[i].first;
        int lineas = 1;
        for (; i < altas.size() && altas[i].first == f; ++i) {
            const qsizetype c = altas[i].second;
            const QRect r = celdas.boundingRect(QRect(0, 0, std::min(anchos[c], kAnchoMaximo), 100000),
                                                Qt::TextWrapAnywhere, filas.at(f).at(c));
            lineas = std::max(lineas, std::min(kLineasMaximas, (r.height() + alturaLinea - 1) / alturaLinea));
        }
        if (lineas > 1) {
            m_vista->setRowHeight(static_cast<int>(f), lineas * alturaLinea + 2 * kMargenFila);
            alto += (lineas - 1) * alturaLinea;
        }
    }
    m_altoFilas = alto;
    m_anchoColumnas = 0;
    for (int c = 0; c < columnas; ++c)
        m_anchoColumnas += m_vista->columnWidth(c);
    ajustarAlto();
}

int TablaAdm::altoDeUnaLinea() const
{
    return QFontMetrics(m_vista->font()).lineSpacing() + 2 * kMargenFila;
}

void TablaAdm::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    m_anchoDado = true;
    ajustarAlto();
}

void TablaAdm::ajustarAlto()
{
    if (vacia())
        return;
    const int cabecera = m_vista->horizontalHeader()->sizeHint().height();
    // The table scrolls sideways only when its columns are wider than the screen. Until its first
    // resize its width is a placeholder: counting a bar for it would make the first layout give the
    // table another height, and the screen lay out and paint again.
    const int barra = m_anchoDado && m_anchoColumnas > width() ? m_vista->horizontalScrollBar()->sizeHint().height() : 0;
    m_vista->setFixedHeight(cabecera + m_altoFilas + barra + 1);
}
