/*
 * Draws the window's side list from a tree model and turns clicks, drags and menus on its rows
 * into a change of section or a call to the model and its neighbours. The delegate reads the
 * model's roles at each paint, while the view looks up the nodes to act on them. The shown section
 * lives in Navegacion: choosing a row sets it, and its change signal selects the matching row,
 * with a flag that breaks the loop. Folding goes through the model, not through the tree's own
 * expansion. Spinners and late pictures only show once the viewport is repainted, by a timer or by
 * the image loader's signal.
 */
#include "barralateral.h"

#include "app/idioma.h"
#include "app/navegacion.h"
#include "ui/avatar.h"
#include "ui/cargadorimagenes.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "ui/textoplano.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTime>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

using Tipo = ModeloBarra::Tipo;

Tipo tipoDe(const QModelIndex& index)
{
    return static_cast<Tipo>(index.data(ModeloBarra::RolTipo).toInt());
}

QColor secundario(const QPalette& paleta)
{
    QColor c = paleta.color(QPalette::Text);
    c.setAlphaF(0.55f);
    return c;
}

void chevron(QPainter* p, const QRectF& caja, bool girado, const QColor& color)
{
    p->save();
    // With the origin at the centre of the box, the quarter turn points the arrow downwards
    // without moving it.
    p->translate(caja.center());
    if (girado)
        p->rotate(90);
    const qreal lado = 9;
    const QPixmap pm = iconos::pixmap("chevron.right", int(lado * 1.6), color, p->device()->devicePixelRatioF());
    p->drawPixmap(QRectF(-lado * 0.8, -lado * 0.8, lado * 1.6, lado * 1.6), pm, QRectF(pm.rect()));
    p->restore();
}

void girar(QPainter* p, const QRectF& caja, const QColor& color)
{
    // A spinning arc, at the mini control size.
    p->save();
    QPen pen(color, 1.6);
    pen.setCapStyle(Qt::RoundCap);
    p->setPen(pen);
    // The angle comes from the clock, so no row has to store one: 4 ms per degree make a turn last
    // 1.44 s. Qt counts arcs in sixteenths of a degree and counter-clockwise, hence the factor 16
    // and the minus sign for a clockwise spin. Nothing moves unless the row is painted again,
    // which is what m_giro is for.
    const int angulo = (QTime::currentTime().msecsSinceStartOfDay() / 4) % 360;
    p->drawArc(caja.adjusted(1, 1, -1, -1), -angulo * 16, 270 * 16);
    p->restore();
}

// A DJ's round picture in `disco`, or the initial of `nombre` on a pool-coloured disc.
void pintarDisco(QPainter* p, const QRectF& disco, const QVariant& foto, const QString& nombre, const QFont& letra,
                 int pixeles)
{
    const qreal escala = p->device()->devicePixelRatioF();
    QPainterPath circulo;
    circulo.addEllipse(disco);
    std::optional<QImage> imagen;
    // A picture that isn't in memory yet is asked for, and the initial is drawn meanwhile; the
    // loader's lista signal repaints the viewport, which brings the row back here. An image that
    // is present but null also ends in the initial, without another request.
    if (!foto.isNull() && !foto.toString().isEmpty()) {
        const QUrl url(foto.toString());
        imagen = CargadorImagenes::shared().enMemoria(url);
        if (!imagen)
            CargadorImagenes::shared().pedir(url);
    }
    if (imagen && !imagen->isNull()) {
        p->save();
        p->setClipPath(circulo);
        // Scaled in device pixels to stay sharp: an 18-point disc at a pixel ratio of 2 needs at
        // least 36 by 36.
        p->drawImage(disco, imagen->scaled((disco.size() * escala).toSize(), Qt::KeepAspectRatioByExpanding,
                                           Qt::SmoothTransformation));
        p->restore();
        return;
    }
    QColor c = colores::pool();
    c.setAlphaF(0.85f);
    p->fillPath(circulo, c);
    QFont f = letra;
    f.setPixelSize(pixeles);
    f.setWeight(QFont::Bold);
    p->setFont(f);
    p->setPen(Qt::black);
    p->drawText(disco, Qt::AlignCenter, Avatar::inicial(nombre));
}

// A followed playlist: its DJ's picture at 18 points, the playlist's name over the DJ's, and the
// thread when the order matters.
void pintarSeguida(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& index, const QString& dj,
                   const QColor& color)
{
    const QRect r = opcion.rect.adjusted(8, 0, -8, 0);
    const int medio = r.center().y();
    int x = r.left() + 6;
    pintarDisco(p, QRectF(x, medio - 9, 18, 18), index.data(ModeloBarra::RolFoto), dj, opcion.font, 8);
    x += 18 + 6;
    int derecha = r.right() - 6;
    QFont chica = letras::conPuntos(opcion.font, 10);
    if (index.data(ModeloBarra::RolHilo).toBool()) {
        p->setFont(chica);
        const QString hilo = QStringLiteral("🧵");
        const int ancho = QFontMetrics(chica).horizontalAdvance(hilo);
        p->drawText(QRect(derecha - ancho, r.top(), ancho, r.height()), Qt::AlignRight | Qt::AlignVCenter, hilo);
        derecha -= ancho + 2;
    } else {
        derecha -= 2;
    }
    // Both lines get the width left between the picture and the thread, and the floor of zero
    // covers a bar too narrow for either.
    const int ancho = std::max(0, derecha - x);
    const QFontMetrics mt(opcion.font), md(chica);
    // Centres the two lines as one block: heights of 16 and 12 put its top 14 above the middle of
    // the row.
    const int arriba = medio - (mt.height() + md.height()) / 2;
    p->setFont(opcion.font);
    p->setPen(color);
    p->drawText(QRect(x, arriba, ancho, mt.height()), Qt::AlignLeft | Qt::AlignVCenter,
                mt.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, ancho));
    p->setFont(chica);
    p->setPen(secundario(opcion.palette));
    p->drawText(QRect(x, arriba + mt.height(), ancho, md.height()), Qt::AlignLeft | Qt::AlignVCenter,
                md.elidedText(dj, Qt::ElideRight, ancho));
}

} // namespace

// The one definition of where a DJ row's chevron lies, used to paint it, to catch the press and to
// show its help, so the three agree. It expects the full row, not the inset one: a row from 0 to
// 199 has its chevron starting at 175.
QRect DelegadoBarra::rectChevron(const QRect& fila)
{
    return QRect(fila.right() - 6 - 18, fila.center().y() - 9, 18, 18);
}

QSize DelegadoBarra::sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& index) const
{
    // A followed playlist takes a second line for its DJ.
    const int alto = tipoDe(index) == Tipo::titulo ? 26 : index.data(ModeloBarra::RolDJ).isValid() ? 34 : 28;
    // 200 stands in while the option carries no width yet.
    return {opcion.rect.width() > 0 ? opcion.rect.width() : 200, alto};
}

void DelegadoBarra::paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& index) const
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QPalette& paleta = opcion.palette;
    const QRect r = opcion.rect.adjusted(8, 0, -8, 0);
    const Tipo tipo = tipoDe(index);
    const QString titulo = index.data(Qt::DisplayRole).toString();
    const qreal escala = p->device()->devicePixelRatioF();
    QFont letra = opcion.font;

    if (tipo == Tipo::titulo || tipo == Tipo::grupo) {
        letra.setPointSizeF(letra.pointSizeF() * 0.9);
        letra.setWeight(QFont::DemiBold);
        p->setFont(letra);
        p->setPen(secundario(paleta));
        // Lowering only the top by 6 moves the middle of the text 3 down. The spinner and the
        // chevron take their height from this same rectangle, so they stay level with the title.
        const QRect texto = r.adjusted(2, 6, 0, 0);
        p->drawText(texto, Qt::AlignLeft | Qt::AlignVCenter, titulo);
        if (tipo == Tipo::grupo) {
            const int ancho = QFontMetrics(letra).horizontalAdvance(titulo);
            if (index.data(ModeloBarra::RolGirando).toBool())
                girar(p, QRectF(texto.left() + ancho + 5, texto.center().y() - 5, 10, 10), secundario(paleta));
            chevron(p, QRectF(r.right() - 14, texto.center().y() - 7, 14, 14),
                    index.data(ModeloBarra::RolAbierto).toBool(), secundario(paleta));
        }
        // Every way out of this method must undo the save() at its start, because the view goes on
        // to paint other rows with the same painter.
        p->restore();
        return;
    }

    // Selection wins over hover, so a selected row under the pointer gets one background and not
    // two.
    const bool elegida = opcion.state & QStyle::State_Selected;
    if (elegida) {
        QColor fondo = paleta.color(QPalette::Highlight);
        fondo.setAlphaF(0.45f);
        QPainterPath caja;
        caja.addRoundedRect(QRectF(r).adjusted(0, 1, 0, -1), 6, 6);
        p->fillPath(caja, fondo);
    } else if (opcion.state & QStyle::State_MouseOver) {
        QColor fondo = paleta.color(QPalette::Text);
        fondo.setAlphaF(0.06f);
        QPainterPath caja;
        caja.addRoundedRect(QRectF(r).adjusted(0, 1, 0, -1), 6, 6);
        p->fillPath(caja, fondo);
    }

    // A tone other than these two leaves the title in the plain text colour.
    QColor color = paleta.color(QPalette::Text);
    const QString tono = index.data(ModeloBarra::RolColor).toString();
    if (tono == QLatin1String("pool"))
        color = colores::pool();
    else if (tono == QLatin1String("secundario"))
        color = secundario(paleta);

    int x = r.left() + 6 + index.data(ModeloBarra::RolSangria).toInt();
    const int medio = r.center().y();
    // A row with a DJ's name is drawn whole by pintarSeguida() and leaves here, so the count,
    // badge and spinner steps below don't apply to it.
    if (const QVariant dj = index.data(ModeloBarra::RolDJ); dj.isValid()) {
        pintarSeguida(p, opcion, index, dj.toString(), color);
        p->restore();
        return;
    }
    if (tipo == Tipo::dj) {
        // The DJ's round picture at 20 points, or the initial on a pool-coloured disc.
        pintarDisco(p, QRectF(x, medio - 10, 20, 20), index.data(ModeloBarra::RolFoto), titulo, letra, 9);
        x += 20 + 7;
    } else {
        const QString simbolo = index.data(ModeloBarra::RolSimbolo).toString();
        if (!simbolo.isEmpty()) {
            // Without a tone the icon takes the pool colour while the title keeps the text colour;
            // "pool" and "secundario" colour both alike.
            const QByteArray nombre = simbolo.toLatin1();
            // The likes' heart alone takes the engine's colour; its title stays as the others'.
            const QColor tinta = tono == QLatin1String("zenobra") ? colores::zenobra() : tono.isEmpty() ? colores::pool() : color;
            const QPixmap pm = iconos::pixmap(nombre.constData(), 16, tinta, escala);
            p->drawPixmap(QRectF(x, medio - 8, 16, 16), pm, QRectF(pm.rect()));
        }
        // Moves on even when there was no icon to draw, so the titles still line up.
        x += 16 + 8;
    }

    // The right edge of the free space. Each mark below is drawn against it and then pushes it
    // left, so their order here is their order on screen, from the right. In a 200-wide row it
    // starts at 185; a count 20 wide leaves 159 and a spinner 143. With an icon and no indentation
    // the title starts at 38, which leaves it 105.
    int derecha = r.right() - 6;
    if (tipo == Tipo::dj && index.data(ModeloBarra::RolChevron).toBool()) {
        const QRect c = rectChevron(opcion.rect);
        chevron(p, QRectF(c).adjusted(2, 2, -2, -2), index.data(ModeloBarra::RolAbierto).toBool(), secundario(paleta));
        derecha = c.left() - 4;
    }
    if (const QVariant cuenta = index.data(ModeloBarra::RolCuenta); cuenta.isValid()) {
        // A playlist's row: its track count, and either its batch's spinner or the offline mark.
        QFont f = letra;
        f.setPixelSize(letras::tamano(11));
        f.setStyleHint(QFont::Monospace);
        p->setFont(f);
        p->setPen(secundario(paleta));
        const QString numero = QLocale().toString(cuenta.toLongLong());
        const int ancho = QFontMetrics(f).horizontalAdvance(numero);
        p->drawText(QRect(derecha - ancho, r.top(), ancho, r.height()), Qt::AlignRight | Qt::AlignVCenter, numero);
        derecha -= ancho + 6;
        if (index.data(ModeloBarra::RolGirando).toBool()) {
            girar(p, QRectF(derecha - 10, medio - 5, 10, 10), secundario(paleta));
            derecha -= 10 + 6;
        } else if (index.data(ModeloBarra::RolSinInternet).toBool()) {
            const QPixmap pm = iconos::pixmap("arrow.down.circle.fill", 10, colores::verde(), escala);
            p->drawPixmap(QRectF(derecha - 10, medio - 5, 10, 10), pm, QRectF(pm.rect()));
            derecha -= 10 + 6;
        }
    }
    const qint64 insignia = index.data(ModeloBarra::RolInsignia).toLongLong();
    if (insignia > 0) {
        QFont f = letra;
        f.setPointSizeF(f.pointSizeF() * 0.85);
        p->setFont(f);
        const QString numero = QLocale().toString(insignia);
        // The minimum keeps a single digit in a round badge: a text 7 wide would give 17 and gets
        // 18, while one 14 wide gives 24. A row without the badge role reads as 0 and never gets
        // this far.
        const int ancho = std::max(18, QFontMetrics(f).horizontalAdvance(numero) + 10);
        const QRectF capsula(derecha - ancho, medio - 8, ancho, 16);
        QPainterPath forma;
        forma.addRoundedRect(capsula, 8, 8);
        QColor fondo = paleta.color(QPalette::Text);
        fondo.setAlphaF(0.12f);
        p->fillPath(forma, fondo);
        p->setPen(secundario(paleta));
        p->drawText(capsula, Qt::AlignCenter, numero);
        derecha = int(capsula.left()) - 6;
    }

    // A row counted by a badge (the likes) shows its sync's spinner beside it.
    if (!index.data(ModeloBarra::RolCuenta).isValid() && index.data(ModeloBarra::RolGirando).toBool()) {
        // Rows with a count have already drawn their spinner next to it, so they are kept out of
        // this one.
        girar(p, QRectF(derecha - 10, medio - 5, 10, 10), secundario(paleta));
        derecha -= 10 + 6;
    }
    // The row that takes what is dragged over it: the same outline for the likes and the playlists.
    if (const auto* arbol = qobject_cast<const ArbolBarra*>(opcion.widget); arbol && arbol->encima() == index) {
        // The path is inset by half the pen's width, so the outer edge of the 1.5-point line falls
        // on the edge of the selection background and isn't cut off at the row above or below.
        QPainterPath borde;
        borde.addRoundedRect(QRectF(r).adjusted(0.75, 1.75, -0.75, -1.75), 5, 5);
        p->strokePath(borde, QPen(colores::zenobra(), 1.5));
    }

    // The title comes last because only now is its right edge final. It is shortened with an
    // ellipsis to what the marks have left.
    p->setFont(letra);
    p->setPen(color);
    const QRect texto(x, r.top(), std::max(0, derecha - x), r.height());
    p->drawText(texto, Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(letra).elidedText(titulo, Qt::ElideRight, texto.width()));
    p->restore();
}

ArbolBarra::ArbolBarra(ModeloBarra& modelo, Navegacion& nav, QWidget* parent)
    : QTreeView(parent), m_modelo(modelo), m_nav(nav), m_giro(new QTimer(this))
{
    setObjectName(QStringLiteral("arbolBarra"));
    setModel(&m_modelo);
    setItemDelegate(new DelegadoBarra(this));
    setHeaderHidden(true);
    setRootIsDecorated(false);
    // The tree's own folding is off. A click on a group or a DJ's chevron goes to alternarGrupo()
    // or alternarDJ() in the model instead, and the view expands whatever the model holds.
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setIndentation(0);
    // Rows are 26, 28 or 34 high, so the view has to ask sizeHint() for each and can't reuse the
    // first answer.
    setUniformRowHeights(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setDragDropMode(QAbstractItemView::DropOnly);
    setAcceptDrops(true);
    // The delegate outlines the row that takes the drag.
    setDropIndicatorShown(false);
    viewport()->setAttribute(Qt::WA_Hover);
    expandAll();

    // A rebuild from scratch keeps the place the member scrolled to.
    connect(&m_modelo, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { m_scroll = verticalScrollBar()->value(); });
    connect(&m_modelo, &QAbstractItemModel::modelReset, this, [this] {
        // A reset forgets which branches were expanded. The layout is forced before the scroll bar
        // is set, because its range must already cover the new rows or the old position would be
        // clamped.
        expandAll();
        doItemsLayout();
        verticalScrollBar()->setValue(m_scroll);
    });
    connect(&m_modelo, &ModeloBarra::reconstruido, this, [this] {
        // Selecting again after a rebuild must not scroll to the selected row.
        const int scroll = verticalScrollBar()->value();
        sincronizar();
        verticalScrollBar()->setValue(scroll);
    });
    // A rebuild can change which rows spin, so the timer is started or stopped to match.
    connect(&m_modelo, &ModeloBarra::reconstruido, this, &ArbolBarra::seguirGiro);
    connect(&m_nav, &Navegacion::seccionChanged, this, &ArbolBarra::sincronizar);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &ArbolBarra::alElegir);
    connect(this, &QAbstractItemView::clicked, this, &ArbolBarra::alPulsar);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (QMenu* menu = menuPara(indexAt(pos), this)) {
            // popup() returns at once, so the menu can't be deleted here and has to free itself
            // when it closes.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(viewport()->mapToGlobal(pos));
        }
    });
    // The viewport is the context object, so the connection to the shared loader ends when the
    // viewport is destroyed.
    connect(&CargadorImagenes::shared(), &CargadorImagenes::lista, viewport(), [this] { viewport()->update(); });
    // 50 ms turn the arc of girar() by about 12.5 degrees per repaint.
    m_giro->setInterval(50);
    connect(m_giro, &QTimer::timeout, viewport(), [this] { viewport()->update(); });
    sincronizar();
    seguirGiro();
}

void ArbolBarra::sincronizar()
{
    // The row equal to the shown section is the selected one; with none equal, none is.
    const QModelIndex ix = m_modelo.indiceDe(m_nav.seccion());
    // Changing the selection calls alElegir() straight away. Without the flag it would take this
    // for a choice by the user and set the section again, or call back into this method when the
    // selection is cleared.
    m_sincronizando = true;
    if (ix.isValid()) {
        selectionModel()->setCurrentIndex(ix, QItemSelectionModel::ClearAndSelect);
    } else {
        selectionModel()->clearSelection();
        // Clearing the selection leaves the current row in place, so it is reset as well;
        // otherwise the arrow keys would go on from a row that is no longer shown as chosen.
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    m_sincronizando = false;
}

// Keyboard moves arrive here as well as clicks, so an arrow key onto a row with a section shows
// that section at once.
void ArbolBarra::alElegir()
{
    if (m_sincronizando)
        return;
    const QModelIndexList elegidas = selectionModel()->selectedIndexes();
    const ModeloBarra::Nodo* n = elegidas.isEmpty() ? nullptr : m_modelo.nodo(elegidas.first());
    if (n && n->seccion) {
        m_nav.setSeccion(n->seccion);
    } else {
        // A click on a header or a button selects nothing: the shown section keeps its row, and the
        // list stays where it is, so the release lands on the row that was pressed.
        const int scroll = verticalScrollBar()->value();
        sincronizar();
        verticalScrollBar()->setValue(scroll);
    }
}

// Serves the rows that do something instead of showing a section. It runs on the release, after
// alElegir() has handled the press and put the selection back. A row with a section needs nothing
// more here.
void ArbolBarra::alPulsar(const QModelIndex& index)
{
    const ModeloBarra::Nodo* n = m_modelo.nodo(index);
    if (!n)
        return;
    if (n->tipo == Tipo::grupo) {
        m_modelo.alternarGrupo(n->ajuste);
    } else if (n->accion == ModeloBarra::Accion::nuevaPlaylist) {
        // Without a playlists object the click has no effect.
        if (PlaylistsVentana* playlists = VecinosVentana::shared().playlists.get())
            playlists->nuevaDesdeBarra();
    } else if (n->accion == ModeloBarra::Accion::importar) {
        m_nav.setImportando(true);
    }
}

void ArbolBarra::mousePressEvent(QMouseEvent* evento)
{
    const QModelIndex ix = indexAt(evento->position().toPoint());
    const ModeloBarra::Nodo* n = m_modelo.nodo(ix);
    if (n && n->tipo == Tipo::dj && n->chevron && evento->button() == Qt::LeftButton
        && DelegadoBarra::rectChevron(visualRect(ix)).contains(evento->position().toPoint())) {
        // The chevron folds the DJ's crates without choosing the DJ.
        m_modelo.alternarDJ(n->ajuste);
        // Returning before QTreeView sees the press is what leaves the selection alone. A press
        // elsewhere on the row takes the normal path and selects the DJ.
        evento->accept();
        return;
    }
    QTreeView::mousePressEvent(evento);
}

// Keeps the row that paint() outlines during a drag, with an invalid index for none. Only the row
// that loses the outline and the one that gains it are repainted, and a repeated index returns
// early, since drag moves keep arriving over the same row.
void ArbolBarra::setEncima(const QModelIndex& index)
{
    if (m_encima == index)
        return;
    const QModelIndex antes = m_encima;
    m_encima = index;
    if (antes.isValid())
        viewport()->update(visualRect(antes));
    if (index.isValid())
        viewport()->update(visualRect(index));
}

void ArbolBarra::dragMoveEvent(QDragMoveEvent* evento)
{
    // The base class goes first for its scrolling near the edges. Its own answer to the event is
    // then replaced by the one below.
    QTreeView::dragMoveEvent(evento);
    // The whole row takes what its part takes, its edges too.
    const QModelIndex ix = indexAt(evento->position().toPoint());
    // Row and column -1 with `ix` as the parent mean a drop onto the row itself, not between two
    // rows. dropEvent() passes the same arguments, so the outline shows the row that will be
    // offered the data.
    const bool toma = ix.isValid() && m_modelo.canDropMimeData(evento->mimeData(), Qt::CopyAction, -1, -1, ix);
    setEncima(toma ? ix : QModelIndex());
    if (toma) {
        evento->setDropAction(Qt::CopyAction);
        evento->accept();
    } else {
        evento->ignore();
    }
}

void ArbolBarra::dragLeaveEvent(QDragLeaveEvent* evento)
{
    setEncima({});
    QTreeView::dragLeaveEvent(evento);
}

void ArbolBarra::dropEvent(QDropEvent* evento)
{
    const QModelIndex ix = indexAt(evento->position().toPoint());
    // Cleared before the model receives the data, so the outline goes whether the drop is taken or
    // refused, and before the rows can change.
    setEncima({});
    if (ix.isValid() && m_modelo.dropMimeData(evento->mimeData(), Qt::CopyAction, -1, -1, ix)) {
        evento->setDropAction(Qt::CopyAction);
        evento->accept();
        // QTreeView's own drop handler isn't called, so its clean-up is done by hand. Without it
        // the view could go on scrolling and would stay in its dragging state; the refused drop
        // below needs the same.
        stopAutoScroll();
        setState(NoState);
        return;
    }
    evento->ignore();
    stopAutoScroll();
    setState(NoState);
}

bool ArbolBarra::viewportEvent(QEvent* evento)
{
    if (evento->type() == QEvent::ToolTip) {
        auto* ayuda = static_cast<QHelpEvent*>(evento);
        const QModelIndex ix = indexAt(ayuda->pos());
        const ModeloBarra::Nodo* n = m_modelo.nodo(ix);
        // A DJ row's help belongs to its chevron alone.
        if (n && n->tipo == Tipo::dj) {
            if (n->chevron && DelegadoBarra::rectChevron(visualRect(ix)).contains(ayuda->pos()))
                QToolTip::showText(ayuda->globalPos(), textoPlano::ayuda(n->ayuda), viewport());
            else
                QToolTip::hideText();
            // Ends the event here, so the base class doesn't show a tooltip for the rest of the
            // DJ's row.
            return true;
        }
    }
    return QTreeView::viewportEvent(evento);
}

// Builds the menu for a row, or returns null when there is nothing to offer. The first kind that
// fits wins: a crate, then a playlist, then a followed playlist, the last two only if their
// neighbour object exists. The caller shows the menu and sees to its deletion; `padre` owns it
// until then.
QMenu* ArbolBarra::menuPara(const QModelIndex& index, QWidget* padre)
{
    const ModeloBarra::Nodo* n = m_modelo.nodo(index);
    if (!n)
        return nullptr;
    const VecinosVentana& v = VecinosVentana::shared();
    auto* menu = new QMenu(padre);
    if (n->crate) {
        // A copy, because the action can fire long after this method has returned, when a rebuild
        // may have replaced the node.
        const CarpetaPool crate = *n->crate;
        QAction* borrar = menu->addAction(L("Borrar crate…"));
        borrar->setObjectName(QStringLiteral("borrarCrate"));
        connect(borrar, &QAction::triggered, this, [this, crate] { Q_EMIT borrarCrate(crate); });
    } else if (n->playlist && v.playlists) {
        v.playlists->menuPlaylist(*menu, *n->playlist);
    } else if (n->seguida && v.areaDJs) {
        const qint64 id = *n->seguida;
        AreaDJsVentana* areaDJs = v.areaDJs.get();
        connect(menu->addAction(L("Dejar de seguir")), &QAction::triggered, this,
                [areaDJs, id] { areaDJs->dejarDeSeguir(id); });
    }
    // Empty when no kind matched or menuPlaylist() added nothing. Null spares the caller from
    // opening a blank popup.
    if (menu->isEmpty()) {
        delete menu;
        return nullptr;
    }
    return menu;
}

// Looks through the top rows and their direct children for one that spins, and runs the repaint
// timer only while there is one, so an idle bar isn't painted twenty times a second.
void ArbolBarra::seguirGiro()
{
    bool alguno = false;
    for (int i = 0; i < m_modelo.rowCount(); ++i) {
        const QModelIndex g = m_modelo.index(i, 0);
        alguno = alguno || g.data(ModeloBarra::RolGirando).toBool();
        // The member's playlists spin while their batch runs.
        for (int j = 0; j < m_modelo.rowCount(g); ++j)
            alguno = alguno || m_modelo.index(j, 0, g).data(ModeloBarra::RolGirando).toBool();
    }
    // start() on a running timer would begin its interval again, so it is called only when the
    // timer is idle.
    if (alguno && !m_giro->isActive())
        m_giro->start();
    else if (!alguno)
        m_giro->stop();
}

BarraLateral::BarraLateral(ModeloBarra* modelo, Navegacion& nav, QWidget* pie, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("barraLateral"));
    // The bar becomes the owner of the model, so `modelo` must not be null and the caller must not
    // delete it. The tree only keeps a reference to it.
    modelo->setParent(this);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    m_arbol = new ArbolBarra(*modelo, nav, this);
    m_arbol->setMinimumHeight(0);
    // The stretch gives spare height to the list, while `pie`, which may be null, stays below it
    // at its own height.
    columna->addWidget(m_arbol, 1);
    if (pie)
        columna->addWidget(pie);
    setMinimumWidth(210);
}
