/*
 * Draws the companion's tree as a flat list whose depth is painted indent, and turns mouse and
 * drag events into calls on the model or the playlist helpers. The delegate picks the drawing by
 * row type, and the view tests presses against the same rectSigno() that places the drawn sign.
 * Two values pass from view to delegate: the spinner's angle, moved by a timer while some row is
 * loading, and the id of the playlist under a drag. Both show at the next viewport repaint.
 */
#include "companion/navegador/vistas/arbolcarpetas.h"

#include "companion/navegador/vistas/delegadocentro.h"

#include "console/arrastrecompa.h"
#include "playlists/misplaylists.h"
#include "playlists/soltar.h"
#include "playlists/vistas/dialogosplaylist.h"
#include "playlists/vistas/menuplaylist.h"
#include "ui/colores.h"
#include "ui/gestos.h"
#include "ui/iconos.h"
#include "ui/letras.h"

#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {

using Tipo = ModeloArbolCompa::Tipo;

constexpr int kSangria = 16;
constexpr int kAlto = 24;

QColor secundario(const QPalette& paleta)
{
    return DelegadoCentro::secundario(paleta);
}

// Null when the index belongs to another model; sizeHint() then keeps the default height and
// paint() draws nothing.
const ModeloArbolCompa::Fila* filaDe(const QModelIndex& index)
{
    const auto* modelo = qobject_cast<const ModeloArbolCompa*>(index.model());
    return modelo ? modelo->fila(index.row()) : nullptr;
}

} // namespace

QRect DelegadoArbolCompa::rectSigno(const QRect& fila, int nivel)
{
    // At level 2 in a row starting at 0 the sign fills x 36 to 49 (2 * 16 + 4, 14 wide). Taking
    // the full row height makes it easier to hit than the glyph alone.
    return QRect(fila.left() + nivel * kSangria + 4, fila.top(), 14, fila.height());
}

QColor DelegadoArbolCompa::colorDe(const ItemCarpeta& item)
{
    switch (item.tinta) {
    case TintaCarpeta::pool: return colores::pool();
    case TintaCarpeta::zenobra: return colores::zenobra();
    case TintaCarpeta::cinarium: return colores::cinarium();
    case TintaCarpeta::miVDJ: return colores::miVDJ();
    case TintaCarpeta::karaoke: return colores::karaoke();
    case TintaCarpeta::naranja: return QColor(255, 149, 0);
    case TintaCarpeta::rosa: return QColor(255, 45, 85);
    case TintaCarpeta::verde: return colores::verde();
    case TintaCarpeta::secundario: return QColor(255, 255, 255, 140);
    case TintaCarpeta::propia: return item.color.isValid() ? item.color : colores::pool();
    }
    return colores::pool();
}

QSize DelegadoArbolCompa::sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& index) const
{
    const ModeloArbolCompa::Fila* f = filaDe(index);
    int alto = kAlto;
    if (f && (f->tipo == Tipo::vacia || f->tipo == Tipo::fallo))
        alto = 20;
    else if (f && f->tipo == Tipo::nueva)
        alto = 22;
    return {opcion.rect.width() > 0 ? opcion.rect.width() : 200, alto};
}

void DelegadoArbolCompa::paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& index) const
{
    const ModeloArbolCompa::Fila* f = filaDe(index);
    if (!f)
        return;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRect r = opcion.rect;
    const QPalette& paleta = opcion.palette;
    const qreal escala = p->device()->devicePixelRatioF();
    const int sangria = f->nivel * kSangria;
    QFont letra = opcion.font;

    switch (f->tipo) {
    case Tipo::cargando: {
        const QRectF caja(r.left() + sangria + 30, r.center().y() - 6, 12, 12);
        p->setPen(QPen(secundario(paleta), 1.6, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise. The minus sign therefore
        // turns the arc clockwise as giro grows, and 270 * 16 leaves a quarter of the circle open
        // so the turn can be seen.
        p->drawArc(caja, -giro * 16, 270 * 16);
        break;
    }
    case Tipo::vacia:
        p->setFont(letras::conPuntos(letra, 12));
        p->setPen(secundario(paleta));
        p->drawText(r.adjusted(sangria + 30, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
        break;
    case Tipo::fallo:
        // In the pool colour: it is a button.
        p->setFont(letras::conPuntos(letra, 12));
        p->setPen(colores::pool());
        p->drawText(r.adjusted(sangria + 30, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(p->font()).elidedText(index.data().toString(), Qt::ElideRight, r.width() - sangria - 30));
        break;
    case Tipo::nueva: {
        const int x = r.left() + sangria + 22;
        // The plus sign, drawn: two strokes in the pool colour.
        const QPointF centro(x + 6, r.center().y() + 0.5);
        p->setPen(QPen(colores::pool(), 1.6, Qt::SolidLine, Qt::RoundCap));
        p->drawLine(centro - QPointF(4.5, 0), centro + QPointF(4.5, 0));
        p->drawLine(centro - QPointF(0, 4.5), centro + QPointF(0, 4.5));
        p->setFont(letras::conPuntos(letra, 12.5));
        p->setPen(colores::pool());
        p->drawText(r.adjusted(x - r.left() + 17, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
        break;
    }
    case Tipo::carpeta: {
        // One background at most: the drop target wins over the chosen row, and that over the row
        // under the pointer.
        if (bajoArrastre && f->item.nodo == NodoCompa::miPlaylist(*bajoArrastre)) {
            // The playlist a drag would drop into.
            p->setPen(QPen(colores::pool(), 1.5));
            p->setBrush(QColor(colores::pool().red(), colores::pool().green(), colores::pool().blue(), 50));
            p->drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), 5, 5);
        } else if (index.data(ModeloArbolCompa::RolElegida).toBool())
            p->fillRect(r, QColor(255, 255, 255, 33));
        else if (opcion.state & QStyle::State_MouseOver)
            p->fillRect(r, QColor(255, 255, 255, 10));
        const QRect signo = rectSigno(r, f->nivel);
        if (f->item.expandible) {
            QFont mono = letras::conPuntos(letra, 13, QFont::Bold);
            mono.setStyleHint(QFont::Monospace);
            mono.setFamily(QStringLiteral("monospace"));
            p->setFont(mono);
            p->setPen(secundario(paleta));
            p->drawText(signo, Qt::AlignCenter, f->abierta ? QStringLiteral("\u2212") : QStringLiteral("+"));
        }
        // right() is the last pixel inside the rectangle, hence the + 1. The sign's room is kept
        // for rows that cannot open too, so names of one level line up: at level 0 in a row
        // starting at 0 the symbol lands at 26 and the name at 46.
        int x = signo.right() + 1 + 5;
        // Held in a local because constData() points into it while the pixmap is made.
        const QByteArray simbolo = f->item.icono.toLatin1();
        const QPixmap pm = iconos::pixmap(simbolo.constData(), 12, colorDe(f->item), escala);
        p->drawPixmap(QRectF(x + 3, r.center().y() - 6, 12, 12), pm, QRectF(pm.rect()));
        x += 18 + 5;
        const int derecha = r.right() - 6;
        QString cuantos;
        const QFont chica = letras::conPuntos(letra, 11);
        if (f->item.cuantos >= 1)
            cuantos = QLocale().toString(f->item.cuantos);
        p->setFont(chica);
        const int anchoCuantos = cuantos.isEmpty() ? 0 : p->fontMetrics().horizontalAdvance(cuantos) + 5;
        p->setFont(letras::conPuntos(letra, 14));
        p->setPen(paleta.color(QPalette::Text));
        // Outside text: drawn plain, elided on its one line.
        const QFontMetrics medidas = p->fontMetrics();
        // With the name at 46, derecha at 193 and a count 20 wide, anchoCuantos is 25 (its gap of
        // 5 included) and cabe is 122: the longest name ends at 168 and its count runs from 173 to
        // 193.
        const int cabe = std::max(0, derecha - x - anchoCuantos);
        const QString visto = medidas.elidedText(f->item.nombre, Qt::ElideRight, cabe);
        // The width really used, so the count follows a short name directly instead of standing at
        // the far edge.
        const int anchoNombre = std::min(cabe, medidas.horizontalAdvance(visto) + 1);
        p->drawText(QRect(x, r.top(), cabe, r.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, visto);
        if (!cuantos.isEmpty()) {
            p->setFont(chica);
            p->setPen(secundario(paleta));
            p->drawText(QRect(x + anchoNombre + 5, r.top(), anchoCuantos, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                        cuantos);
        }
        break;
    }
    }
    p->restore();
}

ArbolCarpetas::ArbolCarpetas(ArbolCompa& arbol, Preferencias& preferencias, QWidget* parent)
    : ArbolCarpetas(arbol, preferencias, ModelosPlaylists::delPrograma(), parent)
{
}

ArbolCarpetas::ArbolCarpetas(ArbolCompa& arbol, Preferencias& preferencias, const ModelosPlaylists& mp, QWidget* parent)
    : QListView(parent), m_mp(mp), m_modelo(arbol, preferencias), m_giro(new QTimer(this))
{
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    setModel(&m_modelo);
    setItemDelegate(&m_delegado);
    setFrameShape(QFrame::NoFrame);
    // The chosen row comes from the model's RolElegida; a Qt selection beside it would be a
    // second, separate state.
    setSelectionMode(QAbstractItemView::NoSelection);
    setMouseTracking(true);
    // Rows are 24, 22 or 20 high by type, so the view must ask sizeHint() for them one by one.
    setUniformItemSizes(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setViewportMargins(0, 4, 0, 4);
    viewport()->setAttribute(Qt::WA_Hover);

    m_giro->setInterval(60);
    connect(m_giro, &QTimer::timeout, this, [this] {
        // 30 degrees per 60 ms is one full turn in 720 ms; the modulo keeps the angle below 360.
        m_delegado.giro = (m_delegado.giro + 30) % 360;
        viewport()->update();
    });
    // The rows are looked at again after a model reset, and once by hand below for those present
    // before the connection.
    connect(&m_modelo, &QAbstractItemModel::modelReset, this, &ArbolCarpetas::seguirGiro);
    seguirGiro();
}

void ArbolCarpetas::seguirGiro()
{
    const bool carga = std::any_of(m_modelo.filas().cbegin(), m_modelo.filas().cend(),
                                   [](const ModeloArbolCompa::Fila& f) { return f.tipo == Tipo::cargando; });
    // start() on a running QTimer begins its interval anew, so without the isActive() test resets
    // in quick succession could hold the spinner still.
    if (carga && !m_giro->isActive())
        m_giro->start();
    else if (!carga)
        m_giro->stop();
}

void ArbolCarpetas::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QListView::mousePressEvent(e);
        return;
    }
    const QModelIndex i = indexAt(e->position().toPoint());
    const ModeloArbolCompa::Fila* f = m_modelo.fila(i.row());
    if (!i.isValid() || !f)
        return;
    if (f->tipo == Tipo::nueva) {
        playlists::nuevaPlaylist({}, false);
        return;
    }
    if (f->tipo == Tipo::fallo) {
        m_modelo.clic(i.row());
        return;
    }
    if (f->tipo != Tipo::carpeta)
        return;
    // A press on the sign goes to alternar() and returns; without this test first it would count
    // as a click on the row.
    if (f->item.expandible && DelegadoArbolCompa::rectSigno(visualRect(i), f->nivel).contains(e->position().toPoint())) {
        m_modelo.alternar(f->item.id);
        return;
    }
    m_modelo.clic(i.row());
}

void ArbolCarpetas::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Qt sends the pair's first press to mousePressEvent() and the second here, so the single
    // click has already run.
    const QModelIndex i = indexAt(e->position().toPoint());
    if (e->button() == Qt::LeftButton && i.isValid())
        m_modelo.dobleClic(i.row());
}

std::optional<QString> ArbolCarpetas::playlistEn(const QPoint& punto) const
{
    const QModelIndex i = indexAt(punto);
    const ModeloArbolCompa::Fila* f = i.isValid() ? m_modelo.fila(i.row()) : nullptr;
    // The one test of what counts as a drop target or menu row, shared by the context menu and the
    // drag events.
    if (!f || f->tipo != Tipo::carpeta || f->item.nodo.caso != NodoCompa::Caso::miPlaylist)
        return std::nullopt;
    return f->item.nodo.texto();
}

void ArbolCarpetas::iluminar(const std::optional<QString>& id)
{
    // Drag moves arrive in a stream; the viewport is repainted just when the target changes.
    if (m_delegado.bajoArrastre == id)
        return;
    m_delegado.bajoArrastre = id;
    viewport()->update();
}

void ArbolCarpetas::contextMenuEvent(QContextMenuEvent* e)
{
    const std::optional<QString> id = playlistEn(e->pos());
    if (!id || !m_mp.mis)
        return;
    const std::optional<MiPlaylist> p = m_mp.mis->playlist(*id);
    if (!p)
        return;
    QMenu menu(this);
    playlists::llenarMenuPlaylistCompa(menu, *p, m_mp);
    Gestos::actual().mostrarMenu(menu, e->globalPos());
}

void ArbolCarpetas::dragEnterEvent(QDragEnterEvent* e)
{
    // Taken while it carries tracks, so it can move on to a playlist row; lit only over one.
    if (!m_mp.mis || !ArrastreCompa::legible(*e->mimeData())) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    iluminar(playlistEn(e->position().toPoint()));
}

void ArbolCarpetas::dragMoveEvent(QDragMoveEvent* e)
{
    // Judged again at each move: entering was accepted for the whole view, but away from a
    // playlist row the drop must be refused.
    const std::optional<QString> id =
        m_mp.mis && ArrastreCompa::legible(*e->mimeData()) ? playlistEn(e->position().toPoint()) : std::nullopt;
    iluminar(id);
    if (id)
        e->acceptProposedAction();
    else
        e->ignore();
}

void ArbolCarpetas::dragLeaveEvent(QDragLeaveEvent* e)
{
    iluminar(std::nullopt);
    QListView::dragLeaveEvent(e);
}

void ArbolCarpetas::dropEvent(QDropEvent* e)
{
    // Qt sends no leave event after a drop, so the light is put out before the returns below.
    iluminar(std::nullopt);
    const std::optional<QString> id = playlistEn(e->position().toPoint());
    // source() is null for a drag from another application, so the third argument tells whether
    // the drag began inside the program.
    if (!id || !playlists::soltarEn(*id, *e->mimeData(), e->source() != nullptr, m_mp)) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
}
