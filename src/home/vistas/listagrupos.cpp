/*
 * Shows song groups as a list whose rows are painted, measured and hit-tested by short-lived
 * FilaGrupo objects. fila() builds one from the model, the list's main tracks, the medium and the
 * shared models; the delegate, the mouse handlers, the context menu and the tooltips go through
 * it, so drawing and clicking share one geometry. A press records its point, row and zone; the
 * release, a move or a double click then decides whether it becomes a click, a drag or playback,
 * and clears the record so the same press is not used twice.
 */
#include "home/vistas/listagrupos.h"

#include "app/red.h"
#include "app/seleccion.h"
#include "catalogue/descargas.h"
#include "home/modelogrupos.h"
#include "player/reproductor.h"
#include "tracks/asa.h"
#include "tracks/vistapreviaarrastre.h"
#include "ui/gestos.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>

#include <cmath>

namespace {

// Keeps no row data: sizes and paints come from a FilaGrupo built on the spot. The list's timer
// advances m_fase, and the next paint hands it to the row as its spinner's turn.
class DelegadoGrupos final : public QStyledItemDelegate
{
public:
    explicit DelegadoGrupos(ListaGrupos& lista) : QStyledItemDelegate(&lista), m_lista(lista) {}
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& i) const override
    {
        return {400, m_lista.fila(i.row()).alto()};
    }
    void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& i) const override
    {
        FilaTema::Pintura como;
        como.paleta = opcion.palette;
        como.base = opcion.font;
        como.escala = p->device()->devicePixelRatioF();
        como.giro = m_fase;
        m_lista.fila(i.row()).pintar(*p, opcion.rect, como);
    }
    qreal m_fase = 0;

private:
    ListaGrupos& m_lista;
};

} // namespace

ListaGrupos::ListaGrupos(ModeloGrupos& modelo, const ModelosFila& modelos, QWidget* parent)
    : QListView(parent), m_modelo(modelo), m_m(modelos), m_giro(new QTimer(this))
{
    setModel(&modelo);
    auto* delegado = new DelegadoGrupos(*this);
    setItemDelegate(delegado);
    setUniformItemSizes(false);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    viewport()->setAutoFillBackground(false);
    setSpacing(1);

    // m_principales is refilled first because fila() passes it to the rows that the layout and the
    // paint ask for. The height comes after, as opening a song makes its row taller.
    const auto cambio = [this] {
        m_principales.clear();
        m_principales.reserve(m_modelo.filas().size());
        for (const GrupoTema& g : m_modelo.filas())
            m_principales.append(g.principal);
        doItemsLayout();
        ajustar();
        viewport()->update();
    };
    connect(&modelo, &QAbstractItemModel::rowsInserted, this, cambio);
    connect(&modelo, &QAbstractItemModel::modelReset, this, cambio);
    connect(&modelo, &ModeloGrupos::estadoChanged, this, cambio);
    // What the rows show of the player, the selection, the disk and the network.
    const auto repintar = [this] { viewport()->update(); };
    // The members of ModelosFila are optional here: a missing one only means that its changes
    // cause no repaint.
    if (m_m.rep)
        connect(m_m.rep, &Reproductor::actualChanged, this, repintar);
    if (m_m.sel)
        connect(m_m.sel, &Seleccion::temaChanged, this, repintar);
    if (m_m.dl)
        connect(m_m.dl, &Descargas::hechasChanged, this, repintar);
    if (m_m.red)
        connect(m_m.red, &Red::conectadaChanged, this, repintar);
    if (m_m.vecinos)
        connect(m_m.vecinos, &VecinosFila::cambiaron, this, repintar);
    // The spinners of the rows still searching turn only while one is open and searching.
    m_giro->setInterval(50);
    // An open row without its extra result counts as still searching, and the first one found ends
    // the scan. At 0.05 every 50 ms a full turn takes 20 ticks, one second.
    connect(m_giro, &QTimer::timeout, this, [this, delegado] {
        bool alguna = false;
        for (int i = 0; i < m_modelo.rowCount() && !alguna; ++i) {
            const QString id = m_modelo.filas().at(i).id();
            alguna = m_modelo.abierto(id) && !m_modelo.extra(id);
        }
        if (!alguna) {
            m_giro->stop();
            return;
        }
        delegado->m_fase = std::fmod(delegado->m_fase + 0.05, 1.0);
        viewport()->update();
    });
    // Each state change starts the timer without checking whether it is needed; the first tick
    // stops it again if no open row is searching.
    connect(&modelo, &ModeloGrupos::estadoChanged, m_giro, qOverload<>(&QTimer::start));
    // The model may already hold rows, for which no signal will come.
    cambio();
}

// Rows built from now on carry the new medium, and so does the next click on an arrow. Nothing is
// searched from here.
void ListaGrupos::setMedio(const QString& medio)
{
    if (medio == m_medio)
        return;
    m_medio = medio;
    viewport()->update();
}

// Built anew on every call, so it reflects the model's state at that moment. `i` must be a valid
// row, since at() does not accept others.
FilaGrupo ListaGrupos::fila(int i) const
{
    const GrupoTema& g = m_modelo.filas().at(i);
    // The main tracks of the list shown: what a row plays within.
    return FilaGrupo(g, m_principales, m_medio, m_modelo.abierto(g.id()), m_modelo.extra(g.id()), m_m);
}

QRect ListaGrupos::rectDeFila(int i) const
{
    return visualRect(m_modelo.index(i));
}

// The view leaves spacing() on both sides of a row, hence twice per row. With spacing 1, rows of
// 50 and 120 give 52 + 122 = 174, and ajustar() fixes the widget at 176.
int ListaGrupos::altoTotal() const
{
    int total = 0;
    for (int i = 0; i < m_modelo.rowCount(); ++i)
        total += fila(i).alto() + 2 * spacing();
    return total;
}

void ListaGrupos::ajustar()
{
    setFixedHeight(altoTotal() + 2);
}

// `pos` is in viewport coordinates, like the rectangle from rectDeFila(). Nothing is returned off
// the rows; on a row the zone may still be `nada`.
std::optional<std::pair<int, FilaGrupo::Punto>> ListaGrupos::en(const QPoint& pos) const
{
    const QModelIndex idx = indexAt(pos);
    if (!idx.isValid())
        return std::nullopt;
    return std::pair{idx.row(), fila(idx.row()).zona(rectDeFila(idx.row()), pos, font())};
}

void ListaGrupos::mousePressEvent(QMouseEvent* evento)
{
    setFocus(Qt::MouseFocusReason);
    evento->accept();
    // The previous press is forgotten before the button is looked at, so pressing another button
    // midway cancels a pending left click or drag.
    m_inicio.reset();
    m_pulsada = QPersistentModelIndex();
    if (evento->button() != Qt::LeftButton)
        return;
    const QPoint pos = evento->position().toPoint();
    const auto donde = en(pos);
    if (!donde)
        return;
    m_inicio = pos;
    // A persistent index follows its row if the model inserts others above it before the release.
    m_pulsada = m_modelo.index(donde->first);
    m_puntoPulsado = donde->second;
    const FilaGrupo f = fila(donde->first);
    // Selecting happens on the press, while buttons, arrow and handle wait for the release, where
    // the pointer can still leave to cancel.
    if (FilaGrupo::enLinea(donde->second.zona))
        f.principal().seleccionar();
    else if (donde->second.zona == FilaGrupo::Zona::version)
        f.version(donde->second.version)->seleccionar();
}

void ListaGrupos::mouseReleaseEvent(QMouseEvent* evento)
{
    evento->accept();
    // m_inicio is empty after a drag began or a double click was handled, so the release that ends
    // either does nothing more.
    if (!m_inicio || !m_pulsada.isValid() || evento->button() != Qt::LeftButton)
        return;
    m_inicio.reset();
    const auto donde = en(evento->position().toPoint());
    // A click counts only if it ends on the row, zone and version where it began.
    if (!donde || donde->first != m_pulsada.row() || donde->second.zona != m_puntoPulsado.zona
        || donde->second.version != m_puntoPulsado.version)
        return;
    const FilaGrupo f = fila(donde->first);
    switch (donde->second.zona) {
    case FilaGrupo::Zona::flecha:
        m_modelo.alternar(donde->first, m_medio);
        break;
    case FilaGrupo::Zona::meGusta:
    case FilaGrupo::Zona::menu: {
        const QRect local = f.rectDe(donde->second, rectDeFila(donde->first), font());
        // The button's rectangle is in viewport coordinates; pulsarBoton() gets it in global ones.
        f.pulsarBoton(donde->second.zona, this, QRect(viewport()->mapToGlobal(local.topLeft()), local.size()));
        break;
    }
    case FilaGrupo::Zona::agarradera:
        // A click on the handle of a track not on disk yet downloads it.
        if (!f.principal().archivoAgarradera(false))
            f.principal().bajarDesdeAgarradera(false);
        break;
    case FilaGrupo::Zona::tocarVersion:
        f.version(donde->second.version)->tocar();
        break;
    case FilaGrupo::Zona::meGustaVersion: {
        const QRect local = f.rectDe(donde->second, rectDeFila(donde->first), font());
        f.version(donde->second.version)
            ->pulsarBoton(FilaTema::Zona::meGusta, this, QRect(viewport()->mapToGlobal(local.topLeft()), local.size()));
        break;
    }
    default:
        break;
    }
}

void ListaGrupos::mouseDoubleClickEvent(QMouseEvent* evento)
{
    const auto donde = en(evento->position().toPoint());
    if (evento->button() == Qt::LeftButton && donde) {
        const FilaGrupo f = fila(donde->first);
        // Clearing m_inicio keeps the release that follows a double click from acting as a click
        // too.
        if (FilaGrupo::enLinea(donde->second.zona)) {
            f.principal().seleccionar();
            f.principal().tocar();
            m_inicio.reset();
            evento->accept();
            return;
        }
        if (donde->second.zona == FilaGrupo::Zona::version) {
            f.version(donde->second.version)->tocar();
            m_inicio.reset();
            evento->accept();
            return;
        }
    }
    // The arrow and the buttons take a second quick click as another click.
    mousePressEvent(evento);
}

void ListaGrupos::mouseMoveEvent(QMouseEvent* evento)
{
    // Drags need the downloads model, which supplies the data dragged from a track line.
    if (!m_inicio || !(evento->buttons() & Qt::LeftButton) || !m_pulsada.isValid() || !m_m.dl)
        return;
    const QPoint d = evento->position().toPoint() - *m_inicio;
    const FilaGrupo f = fila(m_pulsada.row());
    if (m_puntoPulsado.zona == FilaGrupo::Zona::agarradera) {
        // The handle measures straight distance against its own threshold; the other zones below
        // use the platform's drag distance.
        if (std::hypot(d.x(), d.y()) <= Asa::kUmbral)
            return;
        // Asked now: the file may have arrived since the press; without one a later move tries again.
        if (const std::optional<QString> ruta = f.principal().archivoAgarradera(false)) {
            // Cleared before the drag starts, so later moves of this press cannot start a second
            // one.
            m_inicio.reset();
            Asa::arrastrar(this, *ruta);
        }
        return;
    }
    if (d.manhattanLength() < QApplication::startDragDistance())
        return;
    // Stays empty for presses on the arrow or a button. Those never drag, and since m_inicio is
    // kept, their release can still click.
    std::optional<FilaTema> t;
    if (FilaGrupo::enLinea(m_puntoPulsado.zona))
        t = f.principal();
    else if (m_puntoPulsado.zona == FilaGrupo::Zona::version)
        t = f.version(m_puntoPulsado.version);
    if (!t)
        return;
    m_inicio.reset();
    // The file when it is on disk, else the download manager's promise.
    const QPixmap imagen = VistaPreviaArrastre::imagen(t->tema(), 1, devicePixelRatioF());
    // The hot spot is 20 from the left and halfway down, in logical pixels: an image 80 pixels
    // high at ratio 2 gives 80 / 2 / 2 = 20.
    Gestos::actual().arrastrar(this, m_m.dl->arrastrar(t->tema()), imagen,
                               QPoint(20, imagen.height() / std::max<qreal>(1, imagen.devicePixelRatio()) / 2));
}

void ListaGrupos::contextMenuEvent(QContextMenuEvent* evento)
{
    const auto donde = en(evento->pos());
    if (!donde)
        return;
    const FilaGrupo f = fila(donde->first);
    std::optional<FilaTema> t;
    // A version index of 0 or more means the point belongs to a version, whichever of its zones
    // was hit, so that version's menu wins over the main track's.
    if (donde->second.version >= 0)
        t = f.version(donde->second.version);
    else if (donde->second.zona != FilaGrupo::Zona::nada)
        t = f.principal();
    if (!t)
        return;
    // Built from the disk's state now: "Bajar" or "Mostrar en la carpeta".
    QMenu menu(this);
    t->llenarMenu(menu);
    Gestos::actual().mostrarMenu(menu, evento->globalPos());
    evento->accept();
}

bool ListaGrupos::viewportEvent(QEvent* evento)
{
    // Tooltips are answered here because their text depends on the zone within the row. Empty text
    // hides a tip left by the previous zone, and returning true keeps the base view from handling
    // the event as well.
    if (evento->type() == QEvent::ToolTip) {
        auto* ayuda = static_cast<QHelpEvent*>(evento);
        const auto donde = en(ayuda->pos());
        const QString texto = donde ? fila(donde->first).ayuda(donde->second) : QString();
        if (texto.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(ayuda->globalPos(), texto, this);
        return true;
    }
    return QListView::viewportEvent(evento);
}
