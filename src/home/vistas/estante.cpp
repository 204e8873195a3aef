/*
 * Frames content under a titled header, and lays out long rows and grids whose items are built on
 * demand. Both lazy containers keep a list of pointers in which null means not made yet. Showing,
 * resizing, scrolling or painting leads to their `rellenar`, which turns the span in sight into a
 * range of indexes and has one shared helper create the nulls within it. Neither drops an item
 * once made. The row reads its own position within its parent, so it belongs directly in a scroll
 * area, while the grid relies on its visible region and can sit deeper in a page.
 */
#include "home/vistas/estante.h"

#include "ui/etiquetarecortada.h"
#include "ui/filaconflechas.h"
#include "ui/letras.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

Estante::Estante(const QString& titulo, const std::optional<QString>& sub, QWidget* contenido, QWidget* parent)
    : QWidget(parent), m_titulo(new QLabel(titulo)), m_contenido(contenido)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(12);
    auto* cabecera = new QHBoxLayout;
    cabecera->setContentsMargins(28, 0, 28, 0);
    cabecera->setSpacing(10);
    m_titulo->setTextFormat(Qt::PlainText);
    m_titulo->setFont(letras::conPuntos(font(), 21, QFont::ExtraBold));
    cabecera->addWidget(m_titulo, 0, Qt::AlignBaseline);
    // The secondary line gives way to a narrow window (ends in "…") rather than widening the screen
    // it heads past its view.
    if (sub) {
        m_sub = new EtiquetaRecortada;
        m_sub->setObjectName(QStringLiteral("subEstante"));
        m_sub->setTexto(*sub);
        m_sub->setFont(letras::conPuntos(font(), 12.5));
        m_sub->setForegroundRole(QPalette::PlaceholderText);
        // All the room left: its "…" comes only when the line truly does not fit.
        cabecera->addWidget(m_sub, 1, Qt::AlignBaseline);
    } else {
        // Without a secondary line this takes up the spare width, so the title stays at the left.
        cabecera->addStretch(1);
    }
    columna->addLayout(cabecera);
    if (contenido)
        columna->addWidget(contenido);
}

QString Estante::titulo() const
{
    return m_titulo->text();
}

std::optional<QString> Estante::sub() const
{
    // No line at all and an empty line are told apart: only the first gives nullopt.
    if (!m_sub)
        return std::nullopt;
    return m_sub->texto();
}

QWidget* filaDesplazable(QWidget* contenido)
{
    auto* area = new FilaConFlechas;
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(false);
    area->viewport()->setAutoFillBackground(false);
    contenido->setAutoFillBackground(false);
    // The area leaves its content at the content's own size, since it is not resizable, so that
    // size has to be set here.
    contenido->adjustSize();
    area->setWidget(contenido);
    // Taken once: with no vertical bar, content that grew taller later would be cut off.
    area->setFixedHeight(contenido->sizeHint().height());
    return area;
}

namespace {

// Makes the items from `desde` to before `hasta` not made yet, each in its place in `dueno`.
void hacerItems(QWidget* dueno, QList<QWidget*>& items, qsizetype desde, qsizetype hasta,
                const std::function<QWidget*(qsizetype)>& crear, const std::function<QRect(qsizetype)>& lugar)
{
    for (qsizetype i = desde; i < hasta; ++i) {
        // Ranges of successive calls overlap, so what exists already is skipped and calling again
        // is harmless.
        if (items[i])
            continue;
        items[i] = crear(i);
        items[i]->setParent(dueno);
        items[i]->setGeometry(lugar(i));
        // `setParent` leaves a widget hidden, and a parent already on screen does not show
        // children added later.
        items[i]->show();
    }
}

} // namespace

FilaPerezosa::FilaPerezosa(qsizetype cuantos, int entre, const QMargins& margenes,
                           std::function<QWidget*(qsizetype)> crear, QWidget* parent)
    : QWidget(parent), m_entre(entre), m_margenes(margenes), m_crear(std::move(crear)), m_items(cuantos, nullptr)
{
    // The first item gives every item's size.
    if (cuantos > 0) {
        m_items[0] = m_crear(0);
        m_items[0]->setParent(this);
        // Must come before `lugar` and `sizeHint`, which both read `m_item`. With no items it
        // stays unset and `rellenar` returns before using it.
        m_item = m_items[0]->sizeHint();
        m_items[0]->setGeometry(lugar(0));
    }
    // The whole row's size from the start, whatever a scroll area's adjusting would make of it.
    setFixedSize(sizeHint());
}

qsizetype FilaPerezosa::hechos() const
{
    return m_items.size() - m_items.count(nullptr);
}

QSize FilaPerezosa::sizeHint() const
{
    const qsizetype n = m_items.size();
    // Ten items 164 wide and 12 apart take 10 * 164 + 9 * 12 = 1748. Zero is handled apart, as it
    // would otherwise count minus one gap.
    const int ancho = n == 0 ? 0 : static_cast<int>(n * m_item.width() + (n - 1) * m_entre);
    return {ancho + m_margenes.left() + m_margenes.right(), m_item.height() + m_margenes.top() + m_margenes.bottom()};
}

QRect FilaPerezosa::lugar(qsizetype i) const
{
    return {static_cast<int>(m_margenes.left() + i * (m_item.width() + m_entre)), m_margenes.top(), m_item.width(),
            m_item.height()};
}

void FilaPerezosa::rellenar()
{
    if (m_items.isEmpty() || !isVisible())
        return;
    // What the scroll area shows of the row, in the row's own coordinates, widened by one view.
    const int vista = parentWidget() ? parentWidget()->width() : width();
    // `x()` falls below zero as the row scrolls. At x = -1000 in a view 800 wide the span is 200
    // to 2600; with a left margin of 28 and a step of 176, that makes items 0 to 14. The clamps
    // below keep both ends inside the list.
    const int desde = -x() - vista;
    const int hasta = -x() + 2 * vista;
    const int paso = m_item.width() + m_entre;
    const qsizetype primero = std::max<qsizetype>(0, (desde - m_margenes.left()) / paso);
    const qsizetype ultimo = std::min<qsizetype>(m_items.size() - 1, (hasta - m_margenes.left()) / paso);
    hacerItems(this, m_items, primero, ultimo + 1, m_crear, [this](qsizetype i) { return lugar(i); });
}

bool FilaPerezosa::eventFilter(QObject* objeto, QEvent* evento)
{
    // The scroll area widened: more of the row is in sight.
    if (objeto == parentWidget() && evento->type() == QEvent::Resize)
        rellenar();
    return QWidget::eventFilter(objeto, evento);
}

void FilaPerezosa::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Done on showing because the parent at construction need not be the scroll area's viewport.
    // Installing the same filter again on a later show does not duplicate it.
    if (parentWidget())
        parentWidget()->installEventFilter(this);
    rellenar();
}

void FilaPerezosa::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    rellenar();
}

void FilaPerezosa::moveEvent(QMoveEvent* evento)
{
    // Scrolling moves the row inside the scroll area.
    QWidget::moveEvent(evento);
    rellenar();
}

// Makes no item yet, since the height is given and the width follows from the grid's own. At least
// one column is kept because `m_columnas` is a divisor throughout.
RejillaPerezosa::RejillaPerezosa(qsizetype cuantos, int columnas, int alto, int entreColumnas, int entreFilas,
                                 const QMargins& margenes, std::function<QWidget*(qsizetype)> crear, QWidget* parent)
    : QWidget(parent), m_columnas(std::max(1, columnas)), m_alto(alto), m_entreColumnas(entreColumnas),
      m_entreFilas(entreFilas), m_margenes(margenes), m_crear(std::move(crear)), m_items(cuantos, nullptr)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

qsizetype RejillaPerezosa::hechos() const
{
    return m_items.size() - m_items.count(nullptr);
}

QSize RejillaPerezosa::sizeHint() const
{
    // Rounds up so a part-filled last row counts: 10 items in 4 columns give 13 / 4 = 3 rows. The
    // width asked for is only a token 10 per column; the expanding policy lets the layout give
    // more.
    const qsizetype filas = (m_items.size() + m_columnas - 1) / m_columnas;
    const int alto = filas == 0 ? 0 : static_cast<int>(filas * m_alto + (filas - 1) * m_entreFilas);
    return {m_margenes.left() + m_margenes.right() + m_columnas * 10, alto + m_margenes.top() + m_margenes.bottom()};
}

QSize RejillaPerezosa::minimumSizeHint() const
{
    return sizeHint();
}

QRect RejillaPerezosa::lugar(qsizetype i) const
{
    // With a width of 1000, side margins of 28, 4 columns and gaps of 16, each column gets (1000 -
    // 56 - 48) / 4 = 224. Item 5 then falls in row 1, column 1, at x = 28 + 240 = 268.
    const int ancho = std::max(10, (width() - m_margenes.left() - m_margenes.right() - (m_columnas - 1) * m_entreColumnas)
                                       / m_columnas);
    const auto fila = static_cast<int>(i / m_columnas);
    const auto columna = static_cast<int>(i % m_columnas);
    return {m_margenes.left() + columna * (ancho + m_entreColumnas), m_margenes.top() + fila * (m_alto + m_entreFilas),
            ancho, m_alto};
}

void RejillaPerezosa::rellenar()
{
    // Cleared before the early return, or a call made while out of sight would stop later paints
    // from queuing another.
    m_pendiente = false;
    const QRect visto = visibleRegion().boundingRect();
    if (m_items.isEmpty() || !isVisible() || visto.isEmpty())
        return;
    // What the page shows of the grid, widened by one screenful each way.
    const int pantalla = window()->height();
    const int desde = visto.top() - pantalla;
    const int hasta = visto.bottom() + pantalla;
    const int paso = m_alto + m_entreFilas;
    // Whole rows are made. With 1000 to 1599 in sight, a window 800 high, no top margin and a step
    // of 216, the span 200 to 2399 covers rows 0 to 11, which in 4 columns is items 0 to 47.
    const qsizetype primera = std::max(0, (desde - m_margenes.top()) / paso);
    const qsizetype ultima = (hasta - m_margenes.top()) / paso;
    hacerItems(this, m_items, primera * m_columnas, std::min(m_items.size(), (ultima + 1) * m_columnas), m_crear,
               [this](qsizetype i) { return lugar(i); });
}

void RejillaPerezosa::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    rellenar();
}

void RejillaPerezosa::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // Column width depends on the grid's width, so items already made must be placed again; the
    // others get their place when created.
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (m_items[i])
            m_items[i]->setGeometry(lugar(i));
    rellenar();
}

void RejillaPerezosa::paintEvent(QPaintEvent*)
{
    // A part came into sight: its items are made after this paint, not during it.
    if (!m_pendiente && hechos() < m_items.size()) {
        // One queued call serves however many paints arrive before it runs. A run that makes
        // nothing changes nothing on screen, so the cycle ends by itself.
        m_pendiente = true;
        QMetaObject::invokeMethod(this, &RejillaPerezosa::rellenar, Qt::QueuedConnection);
    }
}
