/*
 * Draws a playlist's page, a header with its actions above a list of items that open to show their
 * versions, and turns mouse input on that list into playing, selecting, downloading, dragging and
 * menus. The rows hold no child widgets: the delegate paints them, and the view's event filter
 * finds out which part lies under the pointer. Both sides take their rectangles from the same
 * layout functions, so a part moved there moves on screen and under the mouse together. The queue,
 * the covers and the player are shared state; their signals reach the model, which repaints the
 * rows or has them measured again. Lookups of tracks and covers begin when the page is shown, and
 * a row gains its buttons only once the queue has resolved it.
 */
#include "home/vistas/vistaplaylist.h"

#include "app/idioma.h"
#include "app/red.h"
#include "app/seleccion.h"
#include "catalogue/descargas.h"
#include "catalogue/estadobajada.h"
#include "base/programa.h"
#include "home/cola.h"
#include "home/lonuevo.h"
#include "home/portadas.h"
#include "home/vistas/mosaico.h"
#include "player/reproductor.h"
#include "tracks/agarradera.h"
#include "tracks/asa.h"
#include "tracks/marcabajada.h"
#include "tracks/origen.h"
#include "tracks/portada.h"
#include "tracks/vistapreviaarrastre.h"
#include "ui/colores.h"
#include "ui/gestos.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vistas/botontodocola.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QSet>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kAltoFila = VistaPlaylist::kAltoFila;
constexpr int kAltoVersion = VistaPlaylist::kAltoVersion;
constexpr int kAltoAviso = 30;
constexpr qreal kPortadaLista = 42;
constexpr qreal kFlechaLista = 18;
// The versions block starts under the item's text.
constexpr qreal kSangriaVersiones = 118;
constexpr qreal kEntreLista = 12;
constexpr qreal kAgarraderaLista = 26;
constexpr qreal kAgarraderaVersion = 24;
constexpr qreal kEntreParLista = 6;
constexpr qreal kBotonTocarLista = 22;
constexpr qreal kAnchoBPMLista = 80;

// Folds two cases into one answer: a button nobody lends and a button that gives no size for this
// track both come back empty, so the layouts leave no gap for either.
std::optional<QSizeF> tamanoDe(const BotonFila* b, const Tema& t)
{
    return b ? b->tamano(t) : std::nullopt;
}

// Lays boxes out from a right edge leftwards, centred on one line, `entre` apart.
struct DeDerecha
{
    qreal x;
    qreal cy;
    qreal entre;
    // Returns the box and moves the edge past it, so the order of calls is the order on screen
    // from right to left. With x at 500 and a gap of 12, a box 26 wide covers 474 to 500 and
    // leaves x at 462 for the next one.
    QRectF poner(QSizeF t)
    {
        const QRectF r(x - t.width(), cy - t.height() / 2, t.width(), t.height());
        x = r.left() - entre;
        return r;
    }
};

// Where the parts of an item's line stand. The buttons of a resolved track only: before that the
// row has no heart, origin, handle or menu.
struct LineaItem
{
    QRectF fila;
    QRectF flecha;
    // An empty optional means the part was not placed. Painting and hit testing both check it
    // before use, so an absent button is neither drawn nor clickable.
    std::optional<QRectF> meGusta;
    std::optional<QRectF> origen;
    std::optional<QRectF> agarradera;
    // A video's second handle, for its audio as MP3.
    std::optional<QRectF> agarraderaMP3;
    std::optional<QRectF> menu;
    // The right edge of what is left for the texts, the state and the speaker.
    qreal fin = 0;
};

// Painting, hit testing and the search for a part's rectangle all call this, and they must pass
// the same track, buttons and font: the font sets the width of the origin label and the height of
// the captions, so a different one would shift what is clicked away from what is seen.
LineaItem disponerItem(const QRect& rect, const std::optional<Tema>& t, const ModelosFila& mm, const QFont& base)
{
    LineaItem d;
    // Covers just the item's own line, inset by 10 at the sides and 5 above and below. In an open
    // row the versions lie under it, so centring on the full rectangle would push every part down.
    d.fila = QRectF(rect.left(), rect.top(), rect.width(), kAltoFila).adjusted(10, 5, -10, -5);
    const qreal cy = d.fila.center().y();
    // Parts go from the right edge inwards: menu, handles, origin, heart. One that is missing lets
    // those after it slide right.
    DeDerecha x{d.fila.right(), cy, kEntreLista};
    if (t) {
        if (const auto m = tamanoDe(mm.de(&VecinosFila::menuFila), *t))
            d.menu = x.poner(*m);
        // The handle drags the file out, or downloads it first; it needs the downloads. A video
        // gets a pair, MP4 and MP3, raised to leave room for their captions.
        if (mm.dl && Agarradera::doble(*t)) {
            // Raises the pair by half the caption's height plus one: a caption 13 high gives 7.
            // The shift applies to the returned boxes alone, so the origin and the heart placed
            // afterwards stay centred on the line.
            const qreal subir = (1 + QFontMetricsF(leyendasAgarradera::letra(base)).height()) / 2;
            d.agarraderaMP3 = x.poner({kAgarraderaLista, kAgarraderaLista}).translated(0, -subir);
            // The previous box already took the normal gap of 12; giving 6 back leaves 6 between
            // the two handles. If the MP3 box starts at 474, x goes from 462 to 468 and the other
            // handle covers 442 to 468.
            x.x += kEntreLista - kEntreParLista;
            d.agarradera = x.poner({kAgarraderaLista, kAgarraderaLista}).translated(0, -subir);
        } else if (mm.dl) {
            d.agarradera = x.poner({kAgarraderaLista, kAgarraderaLista});
        }
        d.origen = x.poner(EtiquetaOrigen::tamano(*t, base));
        if (const auto m = tamanoDe(mm.de(&VecinosFila::meGusta), *t))
            d.meGusta = x.poner(*m);
    }
    // Up to the leftmost part placed, or the line's end when there is none.
    d.fin = std::min(x.x + kEntreLista, d.fila.right());
    // Placed whether or not the item is resolved, so its versions can be opened while the track is
    // still being looked for.
    d.flecha = QRectF(d.fila.left(), cy - 13, kFlechaLista, 26);
    return d;
}

// Where the parts of version line `k` stand in the versions block.
struct LineaVersion
{
    QRectF linea;
    QRectF tocar;
    std::optional<QRectF> meGusta;
    std::optional<QRectF> agarradera;
    std::optional<QRectF> agarraderaMP3;
    std::optional<QRectF> menu;
    QRectF bpm;
};

// Works like the item's line on a smaller scale, with gaps of 10. It does not check `k` against
// the number of versions; callers pass an index that exists.
LineaVersion disponerVersion(const QRectF& bloque, int k, const Tema& v, const ModelosFila& mm)
{
    LineaVersion d;
    d.linea = QRectF(bloque.left(), bloque.top() + k * kAltoVersion, bloque.width(), kAltoVersion);
    const qreal cy = d.linea.center().y();
    DeDerecha x{d.linea.right(), cy, 10};
    if (const auto m = tamanoDe(mm.de(&VecinosFila::menuFila), v))
        d.menu = x.poner(*m);
    // A video's pair side by side: the line has no room for captions; their symbols and help tell them apart.
    if (mm.dl && Agarradera::doble(v)) {
        // The MP3 handle goes first and so ends up on the right, in the same order as on the
        // item's line. The single handle of other tracks and the pair's left one share the
        // placement further down.
        d.agarraderaMP3 = x.poner({kAgarraderaVersion, kAgarraderaVersion});
        x.x += 10 - kEntreParLista;
    }
    if (mm.dl)
        d.agarradera = x.poner({kAgarraderaVersion, kAgarraderaVersion});
    if (const auto m = tamanoDe(mm.de(&VecinosFila::meGusta), v))
        d.meGusta = x.poner(*m);
    // The 80 wide column is kept even for a version with no BPM to print, since its left edge is
    // the limit for the version's label.
    d.bpm = x.poner({kAnchoBPMLista, kAltoVersion});
    d.tocar = QRectF(d.linea.left(), cy - kBotonTocarLista / 2, kBotonTocarLista, kBotonTocarLista);
    return d;
}

// The area under the item's line, from 118 right of the item's edge to 10 before its end: in a row
// 800 wide starting at 0, from 118 to 790. The 6 left free at the bottom are the 6 that `alto`
// adds, so the two have to change together.
QRectF bloqueVersiones(const QRect& rect)
{
    return QRectF(rect).adjusted(kSangriaVersiones, kAltoFila, -10, -6);
}

// One row per item of the playlist; the rows repaint as the queue resolves them, the covers arrive
// and the player changes track.
class ModeloItems final : public QAbstractListModel
{
public:
    // Keeps its own copy of the playlist but only references to the queue, the covers and the
    // player, which therefore have to outlive the model.
    ModeloItems(const PlaylistVireluna& pl, Cola& cola, Portadas& por, Reproductor& rep, QObject* parent)
        : QAbstractListModel(parent), m_pl(pl), m_cola(cola), m_por(por), m_rep(rep)
    {
        // Reports every row as changed, which repaints without measuring again. An empty playlist
        // has no first or last index to name, so nothing is emitted for it.
        const auto todo = [this] {
            if (!m_pl.temas.isEmpty())
                Q_EMIT dataChanged(index(0), index(rowCount() - 1));
        };
        connect(&cola, &Cola::resueltosChanged, this, todo);
        // Versions that arrive change the height of an open row, from the notice's 30 to one line
        // per version. A repaint is not enough then: the layout signal makes the view measure the
        // rows again and the page resize the list.
        connect(&cola, &Cola::variacionesChanged, this, [this, todo] {
            todo();
            Q_EMIT layoutChanged();
        });
        connect(&cola, &Cola::plChanged, this, todo);
        connect(&cola, &Cola::posChanged, this, todo);
        connect(&cola, &Cola::ordenChanged, this, todo);
        connect(&por, &Portadas::urlsChanged, this, todo);
        connect(&rep, &Reproductor::actualChanged, this, todo);
        connect(&rep, &Reproductor::sonandoChanged, this, todo);
    }
    int rowCount(const QModelIndex& padre = {}) const override
    {
        return padre.isValid() ? 0 : static_cast<int>(m_pl.temas.size());
    }
    // The delegate reads the model's own accessors to paint, not these roles. What is served here
    // is the title as plain text and the tooltip.
    QVariant data(const QModelIndex& i, int rol) const override
    {
        if (!i.isValid() || i.row() >= rowCount())
            return {};
        if (rol == Qt::DisplayRole)
            return m_pl.temas.at(i.row()).titulo;
        // Shown only while the search is still open: an item already resolved, or one given up as
        // not found, gets no such tooltip.
        if (rol == Qt::ToolTipRole && !m_cola.resuelto(m_pl, i.row()) && !sinEncontrar(i.row()))
            return L("Buscándolo en la Fonarium…");
        return {};
    }
    const PlaylistVireluna& pl() const { return m_pl; }
    Cola& cola() const { return m_cola; }
    Portadas& por() const { return m_por; }
    Reproductor& rep() const { return m_rep; }
    bool sinEncontrar(int i) const { return m_cola.sinEncontrar().contains(Cola::clave(m_pl, i)); }
    bool abierto(int i) const { return m_abiertos.contains(i); }
    // Opens or closes the row's versions; opening loads them once.
    void alternar(int i)
    {
        // `remove` tells whether the row was in the set, so a single call both detects an open row
        // and closes it; otherwise the row is added and its versions are requested.
        if (!m_abiertos.remove(i)) {
            m_abiertos.insert(i);
            m_cola.cargarVariaciones(m_pl, i);
        }
        // Emitted on closing as well as on opening, because both change the row's height and with
        // it the height of the whole list.
        Q_EMIT layoutChanged();
    }
    // The row's versions once loaded; nothing while they are being looked for.
    std::optional<QList<Tema>> versiones(int i) const
    {
        // Keeps two cases apart that callers must not mix: no entry means the search has not
        // finished, while an empty list means it finished and there are no other versions. Each
        // one has its own notice in the painted block.
        const auto it = m_cola.variaciones().constFind(Cola::clave(m_pl, i));
        if (it == m_cola.variaciones().cend())
            return std::nullopt;
        return *it;
    }
    // The height the view and the page reserve, which has to match what is painted. Three versions
    // give the line plus 6 plus three version lines; an open row that is loading or has no
    // versions gives the line plus 6 plus the notice's 30.
    int alto(int i) const
    {
        if (!abierto(i))
            return kAltoFila;
        const std::optional<QList<Tema>> v = versiones(i);
        return kAltoFila + 6 + (v && !v->isEmpty() ? static_cast<int>(v->size()) * kAltoVersion : kAltoAviso);
    }
    // Adds up the rows one by one because open rows differ in height. The page fixes the list to
    // this sum, so a row missing from it would be cut off at the bottom.
    int altoTotal() const
    {
        int total = 0;
        for (int i = 0; i < rowCount(); ++i)
            total += alto(i);
        return total;
    }
    // Only the playlist that the queue plays has a current row.
    bool actual(int i) const
    {
        // The queue's position points into its playing order, not into the playlist: with the
        // order 4, 0, 2 and position 1, the current row is 0. The bounds are tested before
        // reading, as the position can be negative or lie past the order.
        const auto& pl = m_cola.pl();
        const int pos = m_cola.pos();
        return pl && pl->id == m_pl.id && pos >= 0 && pos < m_cola.orden().size() && m_cola.orden().at(pos) == i;
    }

private:
    PlaylistVireluna m_pl;
    Cola& m_cola;
    Portadas& m_por;
    Reproductor& m_rep;
    // Holds row numbers, which stay valid because the playlist copy is not altered after
    // construction. Code that inserted or moved items would have to translate them.
    QSet<int> m_abiertos;
};

// The label of one version: its version text, else "Video oficial" for a video, else its title.
QString etiquetaVersion(const Tema& v)
{
    if (!v.version.isEmpty())
        return v.version;
    return v.esVideo ? L("Video oficial") : v.titulo;
}

// Paints an item's line and, if it is open, its versions. It casts the index's model straight to
// the item model, so it fits only a view that uses that model directly; a proxy in between would
// break the cast.
class DelegadoItem final : public QStyledItemDelegate
{
public:
    DelegadoItem(const ModelosFila& mm, QObject* parent) : QStyledItemDelegate(parent), m_mm(mm) {}
    // The height comes from the model and differs per row, so it holds only until the next layout
    // signal.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& i) const override
    {
        return {400, static_cast<const ModeloItems*>(i.model())->alto(i.row())};
    }
    void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override
    {
        const auto* m = static_cast<const ModeloItems*>(indice.model());
        const int i = indice.row();
        const PlaylistVireluna& pl = m->pl();
        const TopItem& t = pl.temas.at(i);
        const bool actual = m->actual(i);
        // Decides the shape of the row: with a track there are buttons and an origin label,
        // without one there is a short state text in their place.
        const std::optional<Tema> resuelto = m->cola().resuelto(pl, i);
        const QColor secundario = opcion.palette.color(QPalette::PlaceholderText);
        const qreal escala = p->device()->devicePixelRatioF();
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const bool abierto = m->abierto(i);
        const LineaItem d = disponerItem(opcion.rect, resuelto, m_mm, opcion.font);
        const QRectF& fila = d.fila;
        // Fills the whole item, versions included, so an open row reads as one block. It is drawn
        // before the opacity is set, which keeps the background equally visible on dimmed rows.
        if (abierto || (opcion.state & QStyle::State_MouseOver)) {
            p->setPen(Qt::NoPen);
            p->setBrush(QColor::fromRgbF(1, 1, 1, 0.035f));
            p->drawRoundedRect(QRectF(opcion.rect), 8, 8);
        }
        // Offline, what cannot play without the network is dimmed (an item not found yet cannot).
        p->setOpacity(m_mm.red ? opacidadSinRed(resuelto, *m_mm.red) : 1.0);
        {
            // One chevron serves both states. The origin is moved to the arrow's centre and the
            // picture drawn half its size back from there, so the quarter turn of an open row
            // spins it in place.
            const int lado = letras::pixeles(10);
            p->save();
            p->translate(d.flecha.center());
            if (abierto)
                p->rotate(90);
            p->drawPixmap(QPointF(-lado / 2.0, -lado / 2.0), iconos::pixmap("chevron.right", lado, secundario, escala));
            p->restore();
        }
        qreal x = d.flecha.right() + kEntreLista;
        // A playlist that gives no number for the item leaves no empty column: the cover moves
        // left. A ranking gets 32 for its larger digits, other lists 24.
        if (const std::optional<qint64> numero = pl.numero(i)) {
            const bool grande = pl.ranking;
            const qreal ancho = grande ? 32 : 24;
            p->setFont(letras::conPuntos(opcion.font, grande ? 20 : 13, grande ? QFont::Black : QFont::Bold));
            // In a ranking the numbers 1 to 3 take the pool colour; elsewhere only the current
            // row's number does.
            p->setPen(actual || (grande && *numero < 4) ? colores::pool() : secundario);
            p->drawText(QRectF(x, fila.top(), ancho, fila.height()), Qt::AlignRight | Qt::AlignVCenter,
                        L("%lld", *numero));
            x += ancho + kEntreLista;
        }
        // The painter of covers takes a track, and there may be none yet. An empty one that
        // carries just the item's cover lets the picture appear before the item is resolved.
        Tema cubierta;
        cubierta.portada = m->por().de(t);
        Portada::pintar(*p, QRectF(x, fila.center().y() - kPortadaLista / 2, kPortadaLista, kPortadaLista), cubierta,
                        Portada::cargador());
        x += kPortadaLista + kEntreLista;

        // Three cases: a resolved item shows nothing, one that was looked for without success says
        // so, and one still pending shows an ellipsis.
        const QString estado = resuelto ? QString() : (m->sinEncontrar(i) ? L("No está") : QStringLiteral("…"));
        const QFont letraEstado = letras::conPuntos(opcion.font, 11);
        const qreal anchoEstado = estado.isEmpty() ? 0 : QFontMetricsF(letraEstado).horizontalAdvance(estado) + 12;
        // What remains for the title and the artist. The 28 for the speaker are set aside in every
        // row, so the text does not jump when playback starts: with the end at 600, no state text
        // and x at 150, it is 422. In a very narrow row it stops at 0 instead of going negative.
        const qreal ancho = std::max<qreal>(0, d.fin - anchoEstado - 28 - x);
        const QFont letraTitulo = letras::conPuntos(opcion.font, 13, QFont::DemiBold);
        const QFont letraArtista = letras::conPuntos(opcion.font, 11.5);
        const QFontMetricsF mt(letraTitulo);
        const QFontMetricsF ma(letraArtista);
        // Centres the title, a gap of 2 and the artist as one block, rather than each line by
        // itself.
        const qreal y = fila.center().y() - (mt.height() + 2 + ma.height()) / 2;
        // The on-disk mark: the resolved track's, else a download on record under the item's name.
        EstadoBajada marca;
        if (m_mm.dl) {
            if (resuelto)
                marca = estadoBajada(*resuelto, *m_mm.dl);
            else if (ayudaBajadaPorNombre(t.artista, t.titulo, *m_mm.dl))
                marca.tipo = EstadoBajada::Tipo::enDisco;
        }
        // The mark's width, with its gap of 5, is taken off before the title is shortened. The
        // mark is then drawn right after the visible text, and a long title cannot push it into
        // the speaker's place.
        const qreal anchoMarca =
            marca.tipo == EstadoBajada::Tipo::nada ? 0 : MarcaBajada::tamano(marca, opcion.font).width() + 5;
        const QString titulo = mt.elidedText(t.titulo, Qt::ElideRight, std::max<qreal>(0, ancho - anchoMarca));
        p->setFont(letraTitulo);
        p->setPen(actual ? colores::pool() : opcion.palette.color(QPalette::WindowText));
        p->drawText(QRectF(x, y, ancho, mt.height()), Qt::AlignLeft | Qt::AlignVCenter, titulo);
        if (marca.tipo != EstadoBajada::Tipo::nada)
            MarcaBajada::pintar(*p, QPointF(x + mt.horizontalAdvance(titulo) + 5, y + mt.height() / 2), marca,
                                opcion.font, escala);
        p->setFont(letraArtista);
        p->setPen(secundario);
        p->drawText(QRectF(x, y + mt.height() + 2, ancho, ma.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    ma.elidedText(t.artista, Qt::ElideRight, ancho));
        if (!estado.isEmpty()) {
            p->setFont(letraEstado);
            p->drawText(QRectF(d.fin - anchoEstado, fila.top(), anchoEstado, fila.height()),
                        Qt::AlignRight | Qt::AlignVCenter, estado);
        }
        // The layout saw the same optional track, so every resolved item has an origin and it is
        // read without a test. The other parts may be absent. A handle exists only when there are
        // downloads, so that pointer is not null inside those branches.
        if (resuelto) {
            if (d.meGusta)
                m_mm.de(&VecinosFila::meGusta)->pintar(*p, *d.meGusta, *resuelto, opcion.palette);
            EtiquetaOrigen::pintar(*p, d.origen->topLeft(), *resuelto, secundario, opcion.font);
            if (d.agarradera)
                AgarraderaSimple::pintar(*p, *d.agarradera, estadoAgarradera(*resuelto, *m_mm.dl, false), false, escala);
            // The MP3 handle is placed only as one of a pair, so the other handle has a rectangle
            // here too and the captions can be laid under both.
            if (d.agarraderaMP3) {
                AgarraderaSimple::pintar(*p, *d.agarraderaMP3, estadoAgarradera(*resuelto, *m_mm.dl, true), true, escala);
                leyendasAgarradera::pintar(*p, *d.agarradera, *d.agarraderaMP3, opcion.font, secundario);
            }
            if (d.menu)
                m_mm.de(&VecinosFila::menuFila)->pintar(*p, *d.menu, *resuelto, opcion.palette);
        }
        // Sits to the left of the state text, within the 28 that the title leaves free. The row
        // must be the queue's current one and the player must be sounding; a paused current row
        // keeps just its colour.
        if (actual && m->rep().sonando()) {
            const int lado = letras::pixeles(13);
            p->drawPixmap(QPointF(d.fin - anchoEstado - lado - 8, fila.center().y() - lado / 2.0),
                          iconos::pixmap("speaker.wave.2.fill", lado, colores::pool(), escala));
        }
        // Ends the dimming of the item's line. Each version sets its own opacity, but the notice
        // drawn in place of versions does not, and it would come out faded without this.
        p->setOpacity(1.0);
        if (abierto)
            pintarVersiones(*p, opcion, *m, i, bloqueVersiones(opcion.rect));
        p->restore();
    }

private:
    // Draws either a notice or one line per version inside the block it is given. The height of
    // both comes from the same constants as the model's row height.
    void pintarVersiones(QPainter& p, const QStyleOptionViewItem& opcion, const ModeloItems& m, int i,
                         const QRectF& bloque) const
    {
        const QColor secundario = opcion.palette.color(QPalette::PlaceholderText);
        const std::optional<QList<Tema>> versiones = m.versiones(i);
        const QFont letraAviso = letras::conPuntos(opcion.font, 11.5);
        // Not loaded and loaded but empty take the same place and height; only the wording
        // differs.
        if (!versiones || versiones->isEmpty()) {
            p.setFont(letraAviso);
            p.setPen(secundario);
            p.drawText(QRectF(bloque.left(), bloque.top(), bloque.width(), kAltoAviso), Qt::AlignLeft | Qt::AlignVCenter,
                       versiones ? L("No hay otras versiones de este tema.") : L("Buscando versiones…"));
            return;
        }
        const std::optional<Tema>& actual = m.rep().actual();
        const qreal escala = p.device()->devicePixelRatioF();
        for (int k = 0; k < versiones->size(); ++k) {
            const Tema& v = versiones->at(k);
            const LineaVersion d = disponerVersion(bloque, k, v, m_mm);
            const QRectF& fila = d.linea;
            // Compares with the player's own track instead of the queue's position, so the line
            // lights up for the exact version that is playing and not for the whole item.
            const bool suena = actual && *actual == v;
            // Worked out per version, since within one item some versions may be playable without
            // the network and others not.
            p.setOpacity(m_mm.red ? opacidadSinRed(v, *m_mm.red) : 1.0);
            const int lado = letras::pixeles(11);
            p.drawPixmap(QPointF(d.tocar.center().x() - lado / 2.0, fila.center().y() - lado / 2.0),
                         iconos::pixmap(suena ? "speaker.wave.2.fill" : "play.fill", lado, colores::pool(), escala));
            qreal x = d.tocar.right() + 10;
            // Painting the origin returns the size it used, and that moves the left edge on. The
            // texts after it flow from the left until they meet the parts laid out from the right.
            x += EtiquetaOrigen::pintar(p, QPointF(x, fila.center().y() - EtiquetaOrigen::tamano(v, opcion.font).height() / 2),
                                        v, secundario, opcion.font)
                     .width()
                 + 10;
            if (v.origen == Origen::pool) {
                const QFont letraTag = letras::conPuntos(opcion.font, 10, QFont::DemiBold);
                p.setFont(letraTag);
                p.setPen(secundario);
                p.drawText(QRectF(x, fila.top(), 60, fila.height()), Qt::AlignLeft | Qt::AlignVCenter, v.tipo());
                x += QFontMetricsF(letraTag).horizontalAdvance(v.tipo()) + 10;
            }
            const QFont letra = letras::conPuntos(opcion.font, 12, suena ? QFont::DemiBold : QFont::Normal);
            const QFontMetricsF ml(letra);
            const EstadoBajada marca = m_mm.dl ? estadoBajada(v, *m_mm.dl) : EstadoBajada{};
            const qreal anchoMarca =
                marca.tipo == EstadoBajada::Tipo::nada ? 0 : MarcaBajada::tamano(marca, opcion.font).width() + 6;
            // The label gets what lies between the left-hand parts and the BPM column. With that
            // column at 500, a mark of 20 and x at 200, it is 500 - 10 - 20 - 200 = 270.
            const qreal ancho = std::max<qreal>(0, d.bpm.left() - 10 - anchoMarca - x);
            const QString etiqueta = ml.elidedText(etiquetaVersion(v), Qt::ElideRight, ancho);
            p.setFont(letra);
            p.setPen(suena ? colores::pool() : opcion.palette.color(QPalette::WindowText));
            p.drawText(QRectF(x, fila.top(), ancho, fila.height()), Qt::AlignLeft | Qt::AlignVCenter, etiqueta);
            if (marca.tipo != EstadoBajada::Tipo::nada)
                MarcaBajada::pintar(p, QPointF(x + ml.horizontalAdvance(etiqueta) + 6, fila.center().y()), marca,
                                    opcion.font, escala);
            // A value under 1 counts as no BPM and prints nothing; the column stays empty.
            if (v.bpm >= 1) {
                p.setFont(letras::conPuntos(opcion.font, 11));
                p.setPen(secundario);
                p.drawText(d.bpm, Qt::AlignRight | Qt::AlignVCenter, L("%lld BPM", v.bpm));
            }
            if (d.meGusta)
                m_mm.de(&VecinosFila::meGusta)->pintar(p, *d.meGusta, v, opcion.palette);
            if (d.agarradera)
                AgarraderaSimple::pintar(p, *d.agarradera, estadoAgarradera(v, *m_mm.dl, false), false, escala);
            if (d.agarraderaMP3)
                AgarraderaSimple::pintar(p, *d.agarraderaMP3, estadoAgarradera(v, *m_mm.dl, true), true, escala);
            if (d.menu)
                m_mm.de(&VecinosFila::menuFila)->pintar(p, *d.menu, v, opcion.palette);
        }
        p.setOpacity(1.0);
    }

    // A copy made at construction, so parts found or replaced later in the page's own set do not
    // reach the delegate.
    ModelosFila m_mm;
};

// Comes back without a parent; adding it to a layout gives it one, and with it an owner.
QPushButton* boton(const QString& texto, const char* icono, bool principal)
{
    // Dark on the pool colour, as on the member's own playlist page: white on it hardly reads.
    auto* b = new QPushButton(iconos::icono(icono, principal ? QColor(Qt::black) : QColor()), texto);
    b->setCursor(Qt::PointingHandCursor);
    if (principal)
        colores::destacar(*b, colores::pool());
    return b;
}

// Plain text is forced because titles and subtitles are data: a label left to guess could take a
// title with angle brackets for markup. With no colour given, the text uses the placeholder role
// and so follows the palette.
QLabel* texto(const QString& t, const QFont& letra, const QColor& color = {})
{
    auto* l = new QLabel(t);
    l->setTextFormat(Qt::PlainText);
    l->setFont(letra);
    if (color.isValid()) {
        QPalette paleta = l->palette();
        paleta.setColor(QPalette::WindowText, color);
        l->setPalette(paleta);
    } else {
        l->setForegroundRole(QPalette::PlaceholderText);
    }
    return l;
}

bool esMP3(VistaPlaylist::Zona z)
{
    return z == VistaPlaylist::Zona::agarraderaMP3 || z == VistaPlaylist::Zona::agarraderaMP3Version;
}

// Both kinds of handle, on the item's line or on a version's. The event filter uses it to pick the
// drag threshold, and the drag itself to insist on a file.
bool esAgarradera(VistaPlaylist::Zona z)
{
    return esMP3(z) || z == VistaPlaylist::Zona::agarradera || z == VistaPlaylist::Zona::agarraderaVersion;
}

} // namespace

QPixmap VistaPlaylist::imagenTitulo(const QString& titulo, const QFont& base, const QPalette& paleta, qreal escala)
{
    const QFont letra = letras::conPuntos(base, 13, QFont::DemiBold);
    const QFontMetricsF m(letra);
    // The text rounded up plus a margin of 6 on each side, in logical units: a title of 100 by 16
    // gives 112 by 28, which at a scale of 2 becomes a picture of 224 by 56 pixels.
    const QSizeF tamano(std::ceil(m.horizontalAdvance(titulo)) + 12, std::ceil(m.height()) + 12);
    QPixmap imagen((tamano * escala).toSize());
    // Set before the painter opens, so that everything below is drawn in logical units. The
    // transparent fill matters as well: a new pixmap has undefined contents, which would show
    // outside the rounded corners.
    imagen.setDevicePixelRatio(escala);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(paleta.color(QPalette::Window));
    p.drawRoundedRect(QRectF(QPointF(), tamano), 6, 6);
    p.setFont(letra);
    p.setPen(paleta.color(QPalette::WindowText));
    p.drawText(QRectF(QPointF(), tamano).adjusted(6, 6, -6, -6), Qt::AlignLeft | Qt::AlignVCenter, titulo);
    return imagen;
}

VistaPlaylist::VistaPlaylist(const PlaylistVireluna& pl, std::function<void()> volver, QWidget* parent)
    : VistaPlaylist(pl, std::move(volver), Cola::shared(), Portadas::shared(), Reproductor::shared(), {}, parent)
{
}

// Takes the queue, the covers and the player by reference, so they must live longer than the page.
// The optional parts in `fila` may be null and are then looked up in the program.
VistaPlaylist::VistaPlaylist(const PlaylistVireluna& pl, std::function<void()> volver, Cola& cola, Portadas& por,
                             Reproductor& rep, const ModelosFila& fila, QWidget* parent)
    : QWidget(parent), m_pl(pl), m_volver(std::move(volver)), m_cola(cola), m_por(por), m_rep(rep), m_m(fila),
      m_lista(new QListView)
{
    m_m.rep = &rep;
    // A part passed in wins over the program's own. Where neither exists the pointer stays null,
    // and the page goes without what depends on it: with no downloads, for example, no handles are
    // laid out.
    if (!m_m.dl)
        m_m.dl = Programa::buscar<Descargas>();
    if (!m_m.sel)
        m_m.sel = Programa::buscar<Seleccion>();
    if (!m_m.red)
        m_m.red = Programa::buscar<Red>();
    if (!m_m.vecinos)
        m_m.vecinos = Programa::buscar<VecinosFila>();
    auto* exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    auto* desplazar = new QScrollArea;
    desplazar->setWidgetResizable(true);
    desplazar->setFrameShape(QFrame::NoFrame);
    exterior->addWidget(desplazar);
    auto* hoja = new QWidget;
    desplazar->setWidget(hoja);
    auto* columna = new QVBoxLayout(hoja);
    columna->setContentsMargins(28, 14, 28, 30);
    columna->setSpacing(18);

    auto* atras = new QPushButton(iconos::icono("chevron.left"), L("Inicio"));
    atras->setFlat(true);
    atras->setCursor(Qt::PointingHandCursor);
    connect(atras, &QPushButton::clicked, this, [this] {
        // Calling an empty function object throws, so a page built without a way back simply
        // ignores the click.
        if (m_volver)
            m_volver();
    });
    columna->addWidget(atras, 0, Qt::AlignLeft);

    // A plain box layout instead of a horizontal one, because its direction is switched later when
    // the page gets too narrow.
    auto* cabecera = new QBoxLayout(QBoxLayout::LeftToRight);
    m_cabecera = cabecera;
    cabecera->setSpacing(24);
    m_mosaico = new Mosaico(pl, 210, &por);
    cabecera->addWidget(m_mosaico, 0, Qt::AlignBottom | Qt::AlignLeft);
    auto* lineas = new QVBoxLayout;
    m_lineas = lineas;
    lineas->setSpacing(8);
    lineas->addStretch(1);
    QFont letraTipo = letras::conPuntos(font(), 11, QFont::Black);
    letraTipo.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    lineas->addWidget(texto(lineaTipo(pl), letraTipo, Mosaico::color(pl)));
    // The service's title and subtitle wrap: a long one would widen the page past its view.
    auto* titulo = texto(pl.titulo, letras::conPuntos(font(), 42, QFont::Black), palette().color(QPalette::WindowText));
    titulo->setWordWrap(true);
    lineas->addWidget(titulo);
    if (!pl.sub.isEmpty()) {
        auto* sub = texto(pl.sub, font());
        sub->setWordWrap(true);
        lineas->addWidget(sub);
    }
    auto* tamano = texto(lineaTamano(pl), letras::conPuntos(font(), 12));
    tamano->setWordWrap(true);
    lineas->addWidget(tamano);
    auto* acciones = new QHBoxLayout;
    acciones->setSpacing(10);
    acciones->setContentsMargins(0, 6, 0, 0);
    auto* tocar = boton(L("Tocar"), "play.fill", true);
    connect(tocar, &QPushButton::clicked, this, [this] { m_cola.tocar(m_pl, 0, false); });
    auto* aleatorio = boton(L("Aleatorio"), "shuffle", false);
    connect(aleatorio, &QPushButton::clicked, this, [this] {
        // Nothing to draw from an empty playlist.
        if (m_pl.temas.isEmpty())
            return;
        // The upper bound is exclusive: seven tracks give a row from 0 to 6. The starting row is
        // drawn here, and the last argument asks the queue for shuffled order.
        m_cola.tocar(m_pl, QRandomGenerator::global()->bounded(static_cast<int>(m_pl.temas.size())), true);
    });
    auto* bajar = boton(L("Bajar todo"), "arrow.down", false);
    bajar->setToolTip(L("Baja el original de cada tema a una carpeta con el nombre de la playlist"));
    connect(bajar, &QPushButton::clicked, this, [this] { m_cola.bajarTodo(m_pl); });
    acciones->addWidget(tocar);
    acciones->addWidget(aleatorio);
    acciones->addWidget(bajar);
    // Without the bridge part VirtualDJ is never connected: the button would never show.
    if (auto* puente = Programa::buscar<PuenteVDJ>())
        acciones->addWidget(new BotonTodoCola(static_cast<int>(pl.temas.size()), true,
                                              [this] { m_cola.todoALaColaVDJ(m_pl); }, *puente));
    acciones->addStretch(1);
    lineas->addLayout(acciones);
    cabecera->addLayout(lineas, 1);
    columna->addLayout(cabecera);

    // Built lazily by the view: only the rows on screen are painted.
    auto* modelo = new ModeloItems(pl, cola, por, rep, m_lista);
    // The view does not own its model or its delegate; both have the list as parent and go away
    // with it.
    m_lista->setModel(modelo);
    // Must come after the optional parts have been looked up, because the delegate copies the set
    // as it stands now.
    m_lista->setItemDelegate(new DelegadoItem(m_m, m_lista));
    // Open rows are taller than closed ones. With uniform sizes the view could measure one row and
    // use its height for all.
    m_lista->setUniformItemSizes(false);
    m_lista->setMouseTracking(true);
    m_lista->setFrameShape(QFrame::NoFrame);
    m_lista->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lista->viewport()->setAutoFillBackground(false);
    // Clicks on tracks go to the program's own selection, so the view keeps none of its own.
    m_lista->setSelectionMode(QAbstractItemView::NoSelection);
    // The page scrolls as a whole: the list is as tall as its rows.
    const auto ajustar = [this, modelo] { m_lista->setFixedHeight(modelo->altoTotal() + 2); };
    // Run once by hand for the starting height; afterwards each layout signal of the model repeats
    // it.
    ajustar();
    connect(modelo, &QAbstractItemModel::layoutChanged, this, ajustar);
    // Stored under a general type, since the concrete model exists only inside this unit's
    // anonymous namespace. Methods that need versions or open rows cast it back.
    m_modelo = modelo;
    // What the rows show of the disk, the network and the buttons other parts lend.
    const auto repintar = [this] { m_lista->viewport()->update(); };
    // These changes alter how rows look but not what the model holds, so repainting the viewport
    // is enough. Each part may be missing, hence a test before every connection.
    if (m_m.dl) {
        connect(m_m.dl, &Descargas::hechasChanged, this, repintar);
        connect(m_m.dl, &Descargas::enCursoChanged, this, repintar);
    }
    if (m_m.red)
        connect(m_m.red, &Red::conectadaChanged, this, repintar);
    if (m_m.vecinos)
        connect(m_m.vecinos, &VecinosFila::cambiaron, this, repintar);
    // Mouse, context menu and tooltip events of a scrolling view arrive at its viewport, not at
    // the list itself, so the filter has to sit there.
    m_lista->viewport()->installEventFilter(this);
    columna->addWidget(m_lista);
    columna->addStretch(1);
}

QString VistaPlaylist::lineaTipo(const PlaylistVireluna& pl)
{
    if (!pl.nueva)
        return L("PLAYLIST DE VIRELUNA");
    QStringList partes{L("LO NUEVO"), pl.fuente.toUpper(), fechaCorta(pl.actualizada).toUpper()};
    // Drops empty parts before joining: with no source the line reads as the label and the date
    // with one separator, not two in a row.
    partes.removeAll(QString());
    return partes.join(QStringLiteral(" · "));
}

QString VistaPlaylist::lineaTamano(const PlaylistVireluna& pl)
{
    if (pl.temas.size() == 1)
        return L("1 tema · suena la Fonarium · ábrelo (›) para sus versiones del Pool y el video");
    return L("%lld temas · suena la Fonarium · abre cada tema (›) para sus versiones del Pool y el video",
             static_cast<qint64>(pl.temas.size()));
}

// Finds the part under a point of the viewport by laying the row out again. A row of -1 means no
// item; a valid row with an empty part means dead space inside it, such as the indent beside the
// versions. A negative version stands for the item's own line.
std::pair<int, VistaPlaylist::Punto> VistaPlaylist::en(const QPoint& punto) const
{
    const QModelIndex indice = m_lista->indexAt(punto);
    if (!indice.isValid())
        return {-1, {}};
    const int i = indice.row();
    const QRect rect = m_lista->visualRect(indice);
    const QPointF pf(punto);
    if (punto.y() < rect.top() + kAltoFila) {
        const LineaItem d = disponerItem(rect, m_cola.resuelto(m_pl, i), m_m, m_lista->font());
        // The arrow is drawn 18 wide but answers over 30, with 6 more on each side. The rectangle
        // given back for it elsewhere stays at the drawn size.
        if (d.flecha.adjusted(-6, 0, 6, 0).contains(pf))
            return {i, {Zona::flecha}};
        if (d.meGusta && d.meGusta->contains(pf))
            return {i, {Zona::meGusta}};
        if (d.agarradera && d.agarradera->contains(pf))
            return {i, {Zona::agarradera}};
        if (d.agarraderaMP3 && d.agarraderaMP3->contains(pf))
            return {i, {Zona::agarraderaMP3}};
        if (d.menu && d.menu->contains(pf))
            return {i, {Zona::menu}};
        // Whatever no button claims is the line itself, including the origin label, the cover and
        // the texts.
        return {i, {Zona::linea}};
    }
    const QRectF bloque = bloqueVersiones(rect);
    const std::optional<QList<Tema>> versiones = static_cast<const ModeloItems*>(m_modelo)->versiones(i);
    // While versions are loading the block holds only a notice, so nothing there answers. The test
    // for points above the block is needed too: the conversion below truncates towards zero and
    // would turn a slightly negative offset into the first line.
    if (!versiones || pf.x() < bloque.left() || pf.y() < bloque.top())
        return {i, {}};
    // Every version line has the same height, so a division finds it: a point two and a half lines
    // down gives 2. The margin at the bottom gives an index past the end, which the next test
    // discards.
    const int k = static_cast<int>((pf.y() - bloque.top()) / kAltoVersion);
    if (k >= versiones->size())
        return {i, {}};
    const LineaVersion d = disponerVersion(bloque, k, versiones->at(k), m_m);
    // The play zone is larger than its icon: from the block's left edge to the button's right,
    // over the full height of the line.
    if (pf.x() < d.tocar.right())
        return {i, {Zona::tocarVersion, k}};
    if (d.meGusta && d.meGusta->contains(pf))
        return {i, {Zona::meGustaVersion, k}};
    if (d.agarradera && d.agarradera->contains(pf))
        return {i, {Zona::agarraderaVersion, k}};
    if (d.agarraderaMP3 && d.agarraderaMP3->contains(pf))
        return {i, {Zona::agarraderaMP3Version, k}};
    if (d.menu && d.menu->contains(pf))
        return {i, {Zona::menuVersion, k}};
    return {i, {Zona::version, k}};
}

// The reverse of the hit test: from a row and a part to the rectangle drawn for it, in viewport
// coordinates. A part that is not there gives an empty rectangle, and fractional edges are widened
// to whole pixels.
QRect VistaPlaylist::rectDe(int i, const Punto& punto) const
{
    const QRect rect = m_lista->visualRect(m_modelo->index(i));
    if (punto.version < 0) {
        const LineaItem d = disponerItem(rect, m_cola.resuelto(m_pl, i), m_m, m_lista->font());
        switch (punto.zona) {
        case Zona::flecha: return d.flecha.toAlignedRect();
        case Zona::meGusta: return d.meGusta.value_or(QRectF()).toAlignedRect();
        case Zona::agarradera: return d.agarradera.value_or(QRectF()).toAlignedRect();
        case Zona::agarraderaMP3: return d.agarraderaMP3.value_or(QRectF()).toAlignedRect();
        case Zona::menu: return d.menu.value_or(QRectF()).toAlignedRect();
        case Zona::linea: return d.fila.toAlignedRect();
        default: return {};
        }
    }
    const std::optional<QList<Tema>> versiones = static_cast<const ModeloItems*>(m_modelo)->versiones(i);
    // The index may come from an earlier press, and the list is read afresh, so it is checked
    // again before use.
    if (!versiones || punto.version >= versiones->size())
        return {};
    const LineaVersion d = disponerVersion(bloqueVersiones(rect), punto.version, versiones->at(punto.version), m_m);
    switch (punto.zona) {
    case Zona::tocarVersion: return d.tocar.toAlignedRect();
    case Zona::meGustaVersion: return d.meGusta.value_or(QRectF()).toAlignedRect();
    case Zona::agarraderaVersion: return d.agarradera.value_or(QRectF()).toAlignedRect();
    case Zona::agarraderaMP3Version: return d.agarraderaMP3.value_or(QRectF()).toAlignedRect();
    case Zona::menuVersion: return d.menu.value_or(QRectF()).toAlignedRect();
    case Zona::version: return d.linea.toAlignedRect();
    default: return {};
    }
}

// Gives the track behind a part: the resolved one for the item's line, or that very version. It is
// empty outside the rows, for an item not resolved yet and for a version that is no longer there,
// and callers treat all of these as nothing to act on.
std::optional<Tema> VistaPlaylist::temaEn(int i, const Punto& punto) const
{
    if (i < 0 || punto.zona == Zona::nada)
        return std::nullopt;
    if (punto.version < 0)
        return m_cola.resuelto(m_pl, i);
    const std::optional<QList<Tema>> versiones = static_cast<const ModeloItems*>(m_modelo)->versiones(i);
    if (!versiones || punto.version >= versiones->size())
        return std::nullopt;
    return versiones->at(punto.version);
}

// Carries out a click. It runs on release for single clicks, and on the second press for a double
// click over a line, with `doble` set. Play buttons act on a single click, lines play only on a
// double one.
void VistaPlaylist::soltar(int i, const Punto& punto, bool doble)
{
    auto* modelo = static_cast<ModeloItems*>(m_modelo);
    const std::optional<Tema> t = temaEn(i, punto);
    if (doble && punto.zona == Zona::linea) {
        // Resolved or not: the queue looks the item up itself.
        m_cola.tocar(m_pl, i, false);
        return;
    }
    if (punto.zona == Zona::tocarVersion || (doble && punto.zona == Zona::version)) {
        if (t)
            m_cola.tocarVariacion(m_pl, i, *t);
        return;
    }
    // Left as a lambda because only the heart and the menu need a place on screen; other clicks
    // skip laying the row out again.
    const auto global = [&] {
        const QRect r = rectDe(i, punto);
        return QRect(m_lista->viewport()->mapToGlobal(r.topLeft()), r.size());
    };
    switch (punto.zona) {
    case Zona::flecha:
        modelo->alternar(i);
        break;
    case Zona::linea:
    case Zona::version:
        // An item still being looked for has no track to select, so the previous selection stays.
        if (t && m_m.sel)
            m_m.sel->setTema(t);
        break;
    case Zona::meGusta:
    case Zona::meGustaVersion:
        // Builds a passing track row just to borrow its behaviour, so a button acts here as it
        // does in other track lists. The row's list holds this one track.
        if (t)
            FilaTema(*t, {*t}, m_m).pulsarBoton(FilaTema::Zona::meGusta, m_lista, global());
        break;
    case Zona::menu:
    case Zona::menuVersion:
        if (t)
            FilaTema(*t, {*t}, m_m).pulsarBoton(FilaTema::Zona::menu, m_lista, global());
        break;
    case Zona::agarradera:
    case Zona::agarraderaVersion:
    case Zona::agarraderaMP3:
    case Zona::agarraderaMP3Version:
        // A click on the handle of a file not on disk yet downloads it.
        if (t)
            FilaTema(*t, {*t}, m_m).bajarDesdeAgarradera(esMP3(punto.zona));
        break;
    default:
        break;
    }
}

// Starts the drag for the part that was pressed, with one of three loads: an empty one for an
// unresolved item, the file itself from a handle, or what the downloads offer for a track dragged
// by any other part.
void VistaPlaylist::arrastrar(int i, const Punto& punto)
{
    const std::optional<Tema> t = temaEn(i, punto);
    QWidget* vista = m_lista->viewport();
    if (!t && punto.zona == Zona::linea) {
        // An item not resolved yet has no file to give: the drag carries nothing, under its title.
        const QPixmap imagen = imagenTitulo(m_pl.temas.at(i).titulo, m_lista->font(), m_lista->palette(), devicePixelRatioF());
        Gestos::actual().arrastrar(vista, new QMimeData, imagen, QPoint(6, 6));
        return;
    }
    // An unresolved item pressed on its arrow also ends here: there is no track, and only the line
    // has a drag without one.
    if (!t || !m_m.dl)
        return;
    if (esAgarradera(punto.zona)) {
        // Asked now: the file may have arrived since the press.
        if (const std::optional<QString> ruta = FilaTema(*t, {*t}, m_m).archivoAgarradera(esMP3(punto.zona)))
            Asa::arrastrar(vista, *ruta);
        // A handle gives a real file or nothing. If there is none yet the gesture ends, without
        // falling back on the downloads' promise below.
        return;
    }
    // The file when it is on disk, else the download manager's promise.
    if (QMimeData* datos = m_m.dl->arrastrar(*t)) {
        const QPixmap imagen = VistaPreviaArrastre::imagen(*t, 1, devicePixelRatioF());
        // The picture hangs from a point 20 from its left and halfway down. Its height is in
        // device pixels, so it is divided by the ratio first: 80 at a ratio of 2 is 40, and the
        // point lies at 20.
        Gestos::actual().arrastrar(vista, datos, imagen,
                                   QPoint(20, static_cast<int>(imagen.height() / std::max<qreal>(1, imagen.devicePixelRatio()) / 2)));
    }
}

void VistaPlaylist::menu(int i, const Punto& punto, const QPoint& global)
{
    // Before the item is resolved its menu has no entries.
    const std::optional<Tema> t = temaEn(i, punto);
    if (!t || !m_m.vecinos)
        return;
    QMenu menu(this);
    const QList<Tema> solo{*t};
    // Each group of entries is lent by another part and may be absent. If none adds anything the
    // menu stays empty and is not shown.
    if (EntradasMenu* e = m_m.de(&VecinosFila::opcionMeGusta))
        e->anadir(menu, solo);
    if (EntradasMenu* e = m_m.de(&VecinosFila::menuAnadirPlaylist))
        e->anadir(menu, solo);
    if (!menu.isEmpty())
        Gestos::actual().mostrarMenu(menu, global);
}

// Returning true keeps an event from the list, so its own press and drag handling does not run
// beside this one. A press is only noted; what follows decides whether it becomes a click or a
// drag.
bool VistaPlaylist::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto != m_lista->viewport())
        return QWidget::eventFilter(objeto, evento);
    switch (evento->type()) {
    // Qt delivers a double click as press, release, double click, release. The first pair has
    // already acted as a single click, so a double click on a line selects the track and then
    // plays it.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* raton = static_cast<QMouseEvent*>(evento);
        // Any new press drops the pending one, so a right press in the middle of a left click
        // cancels it.
        m_inicio.reset();
        if (raton->button() != Qt::LeftButton)
            return true;
        const QPoint donde = raton->position().toPoint();
        const auto [i, punto] = en(donde);
        if (i < 0 || punto.zona == Zona::nada)
            return true;
        const bool fila = punto.zona == Zona::linea || punto.zona == Zona::version;
        if (evento->type() == QEvent::MouseButtonDblClick && fila) {
            // Played now; the release that follows does nothing more.
            soltar(i, punto, true);
            return true;
        }
        // A press, or a quick second click on a button: a click once released.
        m_inicio = donde;
        // The pressed part is remembered along with the point, since by the time a drag begins the
        // pointer may already be over another part or row.
        m_pulsada = i;
        m_puntoPulsado = punto;
        return true;
    }
    case QEvent::MouseMove: {
        auto* raton = static_cast<QMouseEvent*>(evento);
        // With no press pending the move goes on to the view, which needs it for its own hover
        // handling.
        if (!m_inicio || !(raton->buttons() & Qt::LeftButton))
            return QWidget::eventFilter(objeto, evento);
        const QPoint d = raton->position().toPoint() - *m_inicio;
        const bool asa = esAgarradera(m_puntoPulsado.zona);
        // Handles measure the straight distance against their own threshold, everything else the
        // sum of both axes against the system's. A move of 6 and 8 counts as 10 for a handle and
        // as 14 elsewhere. Until the limit is passed, the press can still become a click.
        if (asa ? std::hypot(d.x(), d.y()) <= Asa::kUmbral : d.manhattanLength() < QApplication::startDragDistance())
            return true;
        // Cleared before the drag starts, so later moves do not begin a second one and the release
        // does not count as a click.
        m_inicio.reset();
        arrastrar(m_pulsada, m_puntoPulsado);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* raton = static_cast<QMouseEvent*>(evento);
        if (!m_inicio || raton->button() != Qt::LeftButton)
            return true;
        m_inicio.reset();
        const auto [i, punto] = en(raton->position().toPoint());
        // A click needs press and release on the same part of the same row and version. Sliding
        // from the heart to the menu before letting go does nothing, which leaves a way to back
        // out.
        if (i == m_pulsada && punto.zona == m_puntoPulsado.zona && punto.version == m_puntoPulsado.version)
            soltar(i, punto, false);
        return true;
    }
    case QEvent::ContextMenu: {
        auto* pedido = static_cast<QContextMenuEvent*>(evento);
        const auto [i, punto] = en(pedido->pos());
        menu(i, punto, pedido->globalPos());
        return true;
    }
    case QEvent::ToolTip: {
        auto* ayuda = static_cast<QHelpEvent*>(evento);
        const auto [i, punto] = en(ayuda->pos());
        const std::optional<Tema> t = temaEn(i, punto);
        QString texto;
        switch (punto.zona) {
        case Zona::flecha:
            // The text depends on whether the row is open right now, so it is chosen at each
            // request.
            texto = static_cast<ModeloItems*>(m_modelo)->abierto(i) ? L("Esconder las versiones")
                                                                    : L("Ver las versiones del Pool y el video");
            break;
        case Zona::tocarVersion:
            texto = L("Tocar esta versión");
            break;
        case Zona::meGusta:
        case Zona::meGustaVersion:
            texto = t ? FilaTema(*t, {*t}, m_m).ayuda(FilaTema::Zona::meGusta) : QString();
            break;
        case Zona::menu:
        case Zona::menuVersion:
            texto = t ? FilaTema(*t, {*t}, m_m).ayuda(FilaTema::Zona::menu) : QString();
            break;
        case Zona::agarradera:
        case Zona::agarraderaVersion:
        case Zona::agarraderaMP3:
        case Zona::agarraderaMP3Version:
            texto = t ? FilaTema(*t, {*t}, m_m).ayuda(esMP3(punto.zona) ? FilaTema::Zona::agarraderaMP3
                                                                       : FilaTema::Zona::agarradera)
                      : QString();
            break;
        case Zona::linea:
            // The row's own help: "Buscándolo en la Fonarium…" while it is looked for.
            return QWidget::eventFilter(objeto, evento);
        default:
            break;
        }
        // Hides a tooltip left over from a neighbouring part when the one under the pointer has no
        // help.
        if (texto.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(ayuda->globalPos(), texto, m_lista);
        return true;
    }
    default:
        return QWidget::eventFilter(objeto, evento);
    }
}

void VistaPlaylist::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    apilarCabecera();
}

void VistaPlaylist::apilarCabecera()
{
    // A resize that comes before the header exists has nothing to arrange.
    if (!m_cabecera)
        return;
    // The page's side margins, the picture, the gap and the least the lines need (their buttons).
    const int juntos = 2 * 28 + m_mosaico->width() + m_cabecera->spacing() + m_lineas->minimumSize().width();
    // The scroll bar's width is taken off whether or not the bar is visible, so its coming and
    // going does not flip the header. With a picture of 210 and lines that need 400, the limit is
    // 56 + 210 + 24 + 400 = 690, and a usable width of 680 stacks them.
    const int ancho = width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const auto direccion = ancho < juntos ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    // Changed only when the direction really differs, so an ordinary resize does not cause another
    // layout pass.
    if (m_cabecera->direction() != direccion)
        m_cabecera->setDirection(direccion);
}

// Building the page starts no lookups; showing it does, and showing it again asks again. The
// answers come back through the signals of the covers and the queue, which the model already
// listens to.
void VistaPlaylist::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    m_por.buscar(m_pl.temas);
    m_cola.resolverTodos(m_pl);
}
