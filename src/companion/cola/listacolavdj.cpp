/*
 * Shows the queued tracks as painted rows and turns clicks, drags and drops on them into calls on
 * the queue. The model keeps the tracks, and fila() builds a FilaColaVDJ from one of its rows
 * whenever a row is painted or hit-tested. Drops never edit the model: they call the queue, and
 * the new order comes back through setTemas. A reorder starts in mouseMoveEvent, runs inside
 * arrastrarFila and ends in dropEvent, which knows it by m_arrastrando or by the event's source.
 */
#include "companion/cola/listacolavdj.h"

#include "catalogue/descargas.h"
#include "console/arrastrecompa.h"
#include "player/preescucha.h"
#include "tracks/listatemas.h"
#include "tracks/vistapreviaarrastre.h"
#include "ui/colores.h"
#include "ui/gestos.h"
#include "vdj/bridge/colavdj.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMargenLista = 4;
constexpr int kTope = 170;
constexpr int kPasoGiro = 50;

} // namespace

// --- DelegadoColaVDJ ------------------------------------------------------------------------------

DelegadoColaVDJ::DelegadoColaVDJ(ListaColaVDJ& lista) : QStyledItemDelegate(&lista), m_lista(lista) {}

void DelegadoColaVDJ::paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& index) const
{
    const FilaColaVDJ f = m_lista.fila(index.row());
    if (alPintar)
        alPintar(f.tema());
    FilaColaVDJ::Pintura como;
    como.paleta = opcion.palette;
    como.base = opcion.font;
    como.escala = p->device() ? p->device()->devicePixelRatioF() : 1.0;
    como.giro = m_lista.giro();
    // The list keeps one hovered zone for all its rows, so without the State_MouseOver test every
    // row would light up that zone.
    como.encima = opcion.state & QStyle::State_MouseOver ? m_lista.encima() : FilaColaVDJ::Zona::nada;
    f.pintar(*p, rectPintado(opcion.rect, opcion.widget), como);
}

QSize DelegadoColaVDJ::sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex&) const
{
    // 300 stands in while the view has given no width yet.
    return {opcion.rect.width() > 0 ? opcion.rect.width() : 300, FilaColaVDJ::kAlto};
}

// --- ListaColaVDJ ---------------------------------------------------------------------------------

ListaColaVDJ::ListaColaVDJ(const ModelosCola& m, QWidget* parent)
    : ListaFilas(parent)
    , m_m(m)
    , m_modelo(new ModeloTemas(this))
    , m_delegado(new DelegadoColaVDJ(*this))
    , m_giroTimer(new QTimer(this))
{
    setModel(m_modelo);
    setItemDelegate(m_delegado);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // These are the same margins that altoPara adds to the rows; change both together or the last
    // row is cut.
    setViewportMargins(0, kMargenLista, 0, kMargenLista);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(altoPara(0));

    QWidget* vp = viewport();
    // The viewport is the context of these connections, so they end with it and the lambda can't
    // reach a deleted widget.
    const auto todo = [vp] { vp->update(); };
    // Each model may be null; the list then goes without its signals.
    if (m_m.c) {
        connect(m_m.c, &ColaVDJ::fallosChanged, vp, todo);
        connect(m_m.c, &ColaVDJ::esperandoChanged, vp, todo);
    }
    if (m_m.dl) {
        // A progress tick repaints the rows of its track only.
        connect(m_m.dl, &Descargas::progreso, this, [this](const QString& clave) { repintarClave(clave); });
        connect(m_m.dl, &Descargas::enCursoChanged, this, &ListaColaVDJ::alCambiarEnCurso);
        connect(m_m.dl, &Descargas::hechasChanged, vp, todo);
        // Starts from the downloads already under way, so that the first change is compared with
        // them and not with an empty set.
        m_enCurso = QSet<QString>(m_m.dl->enCurso().keyBegin(), m_m.dl->enCurso().keyEnd());
    }
    if (m_m.pre) {
        const auto pre = [this, vp] {
            vp->update();
            actualizarGiro();
        };
        connect(m_m.pre, &PreEscucha::temaChanged, this, pre);
        connect(m_m.pre, &PreEscucha::cargandoChanged, this, pre);
    }
    connect(m_modelo, &ModeloTemas::archivosMirados, vp, todo);
    m_giroTimer->setInterval(kPasoGiro);
    connect(m_giroTimer, &QTimer::timeout, this, [this] {
        // A twelfth per tick of 50 ms makes a full cycle last 600 ms; fmod brings the value back
        // under 1.
        m_giro = std::fmod(m_giro + 1.0 / 12, 1.0);
        if (m_m.pre && m_m.pre->tema())
            repintarClave(m_m.pre->tema()->clave());
    });
    m_modelo->seguirArchivos();
}

int ListaColaVDJ::altoPara(int n)
{
    // With rows of 40, one gives 48 and four give 168; five would need 208 and are held at 170, so
    // the scroll bar takes over.
    return std::min(FilaColaVDJ::kAlto * n + 2 * kMargenLista, kTope);
}

void ListaColaVDJ::setTemas(const QList<Tema>& temas)
{
    // The panel also calls this when the queue has not changed, on a language change for instance;
    // an equal list is then not set again.
    if (temas != m_modelo->temas() || m_modelo->rowCount() != temas.size())
        m_modelo->setTemas(temas);
    setFixedHeight(altoPara(static_cast<int>(temas.size())));
}

FilaColaVDJ ListaColaVDJ::fila(int fila) const
{
    const QList<Tema>& temas = m_modelo->temas();
    // A row out of range, such as the -1 of an invalid index, gives a row on an empty track
    // instead of a bad access.
    if (fila < 0 || fila >= temas.size())
        return FilaColaVDJ(Tema{}, m_m);
    return FilaColaVDJ(temas.at(fila), m_m, m_modelo->archivo(fila));
}

int ListaColaVDJ::indiceSoltar(const QPoint& punto) const
{
    const int n = m_modelo->rowCount();
    const QModelIndex idx = indexAt(punto);
    if (!idx.isValid()) {
        // Above the first row is its place; anywhere else, the end.
        if (n > 0 && punto.y() < visualRect(m_modelo->index(0)).top())
            return 0;
        return n;
    }
    const QRect r = visualRect(idx);
    // With rows of 40, no spacing and no scroll, row 1 spans y 40 to 79 and its centre is 59: y 58
    // gives place 1, y 59 gives place 2.
    return punto.y() < r.center().y() ? idx.row() : idx.row() + 1;
}

void ListaColaVDJ::repintarClave(const QString& clave)
{
    repintarFilasDe(*this, *m_modelo, clave);
}

// Compares the downloads with the snapshot in m_enCurso and repaints only the tracks that entered
// or left. It is connected only when m_m.dl exists, so the pointer is not tested again.
void ListaColaVDJ::alCambiarEnCurso()
{
    for (const QString& clave : clavesQueCambian(m_m.dl->enCurso(), m_enCurso))
        repintarClave(clave);
}

void ListaColaVDJ::actualizarGiro()
{
    // The timer runs only while the preview is loading a track that has a row here. It is not
    // started again while active, because start() restarts the interval and frequent signals would
    // hold the animation still.
    const bool girar = m_m.pre && m_m.pre->cargando() && m_m.pre->tema() && !m_modelo->filasDe(m_m.pre->tema()->clave()).isEmpty();
    if (girar && !m_giroTimer->isActive())
        m_giroTimer->start();
    else if (!girar)
        m_giroTimer->stop();
}

void ListaColaVDJ::mouseMoveEvent(QMouseEvent* evento)
{
    const QPoint pos = evento->position().toPoint();
    const QModelIndex idx = indexAt(pos);
    const FilaColaVDJ::Zona zona = idx.isValid() ? fila(idx.row()).zona(rectDeFila(idx), pos, font()) : FilaColaVDJ::Zona::nada;
    // Hover is updated before the drag tests, since it must follow the mouse with no button
    // pressed too.
    m_encima.mover(*this, idx, zona);
    if (!m_inicio || !(evento->buttons() & Qt::LeftButton) || !m_pulsada.isValid())
        return;
    // Only a press on the body of the row can become a drag; one on a button zone stays a click.
    if (m_zonaPulsada != FilaColaVDJ::Zona::fila)
        return;
    if ((pos - *m_inicio).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the drag starts, so one press gives at most one drag: later moves stop at the
    // m_inicio test.
    m_inicio.reset();
    arrastrarFila(fila(m_pulsada.row()));
}

void ListaColaVDJ::mouseReleaseEvent(QMouseEvent* evento)
{
    const std::optional<Clic> clic = soltar(evento);
    if (!clic)
        return;
    const FilaColaVDJ& f = clic->fila;
    switch (clic->zona) {
    case FilaColaVDJ::Zona::pre:
        f.preEscuchar();
        break;
    case FilaColaVDJ::Zona::cargar:
        f.cargar(0);
        break;
    case FilaColaVDJ::Zona::mixNow:
        f.mixNow();
        break;
    case FilaColaVDJ::Zona::quitar:
        f.quitar();
        break;
    // The body has no click action; pressing it serves to drag the row.
    case FilaColaVDJ::Zona::fila:
    case FilaColaVDJ::Zona::nada:
        break;
    }
}

void ListaColaVDJ::leaveEvent(QEvent* evento)
{
    m_encima.olvidar(*this);
    ListaFilas::leaveEvent(evento);
}

void ListaColaVDJ::contextMenuEvent(QContextMenuEvent* evento)
{
    menuDeFila(evento);
}

bool ListaColaVDJ::viewportEvent(QEvent* evento)
{
    return ayudaDeFila(evento) || ListaFilas::viewportEvent(evento);
}

void ListaColaVDJ::paintEvent(QPaintEvent* evento)
{
    // The rows go first, so that the mark is drawn over them.
    ListaFilas::paintEvent(evento);
    if (!m_marca)
        return;
    // The line where the drop would go.
    const int n = m_modelo->rowCount();
    // The mark goes on the top edge of the row that would be pushed down, or under the last row
    // for the end. With three rows, place 1 is the top of row 1 and place 3 the bottom of row 2.
    // An empty list uses 1, so that the pen, 2 wide, is not cut at the top.
    int y = 0;
    if (n == 0)
        y = 1;
    else if (*m_marca < n)
        y = visualRect(m_modelo->index(*m_marca)).top();
    else
        y = visualRect(m_modelo->index(n - 1)).bottom();
    QPainter p(viewport());
    p.setPen(QPen(colores::pool(), 2));
    p.drawLine(QPoint(6, y), QPoint(viewport()->width() - 6, y));
}

void ListaColaVDJ::arrastrarFila(const FilaColaVDJ& f)
{
    if (!m_m.arrastre)
        return;
    QMimeData* datos = m_m.arrastre->proveedor(f.tema(), {});
    const QPixmap imagen = VistaPreviaArrastre::imagen(f.tema(), 1, devicePixelRatioF());
    // A drop back on this list while the drag runs is a move, never an insert.
    m_arrastrando = true;
    // The list may be destroyed while the drag runs; the flag is cleared only if it still exists.
    QPointer<ListaColaVDJ> yo(this);
    // The image is held 20 from its left and at half its height in logical pixels: 80 device
    // pixels at ratio 2 give 20.
    Gestos::actual().arrastrar(this, datos, imagen,
                               QPoint(20, static_cast<int>(imagen.height() / std::max<qreal>(1, imagen.devicePixelRatio()) / 2)));
    if (yo)
        m_arrastrando = false;
}

// Moving the mark from one place to another only repaints; encimaCambiado is sent just when the
// mark appears or goes, after m_marca has its new value.
void ListaColaVDJ::setMarca(std::optional<int> marca)
{
    if (marca == m_marca)
        return;
    const bool antes = m_marca.has_value();
    m_marca = marca;
    viewport()->update();
    if (antes != m_marca.has_value())
        Q_EMIT encimaCambiado(m_marca.has_value());
}

void ListaColaVDJ::dragEnterEvent(QDragEnterEvent* evento)
{
    if (const auto sobre = ArrastreCompa::encima(*evento); sobre && *sobre)
        setMarca(indiceSoltar(evento->position().toPoint()));
    else
        setMarca(std::nullopt);
}

void ListaColaVDJ::dragMoveEvent(QDragMoveEvent* evento)
{
    if (const auto sobre = ArrastreCompa::encima(*evento); sobre && *sobre)
        setMarca(indiceSoltar(evento->position().toPoint()));
    else
        setMarca(std::nullopt);
}

void ListaColaVDJ::dragLeaveEvent(QDragLeaveEvent* evento)
{
    ArrastreCompa::encima(*evento);
    setMarca(std::nullopt);
}

void ListaColaVDJ::dropEvent(QDropEvent* evento)
{
    // Done before any return below, so that no outcome of the drop leaves the mark on screen.
    setMarca(std::nullopt);
    if (!evento->mimeData() || !ArrastreCompa::legible(*evento->mimeData()) || !m_m.arrastre || !m_m.c) {
        evento->ignore();
        return;
    }
    evento->acceptProposedAction();
    const int en = indiceSoltar(evento->position().toPoint());
    QList<Tema> temas;
    // Deliveries are joined in order and the first copy of each key is kept: A, B followed by B, C
    // gives A, B, C.
    QSet<QString> vistas;
    for (const QList<Tema>& entrega : m_m.arrastre->leerVarios(*evento->mimeData())) {
        for (const Tema& t : entrega) {
            if (!vistas.contains(t.clave())) {
                vistas.insert(t.clave());
                temas << t;
            }
        }
    }
    if (temas.isEmpty())
        return;
    const bool desdeAqui = m_arrastrando || evento->source() == this || evento->source() == viewport();
    if (desdeAqui) {
        // The dragged keys are looked up in the queue as it is now, so a track that left it during
        // the drag moves nothing. The place still counts the moved rows: dragging A below C in A,
        // B, C gives desde {0} and en 3.
        QSet<int> desde;
        const QList<Tema>& cola = m_m.c->temas();
        for (int i = 0; i < cola.size(); ++i) {
            if (vistas.contains(cola.at(i).clave()))
                desde.insert(i);
        }
        if (!desde.isEmpty())
            m_m.c->mover(desde, en);
        return;
    }
    m_m.c->soltar(temas, en);
}
