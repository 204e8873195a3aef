/*
 * Shows the downloaded tracks as a filtered list whose rows can be played, previewed, dragged out,
 * revealed or sent to the trash. The controls write the search, kind, genre and order into
 * ModeloDescargas, and its cambiaron signal runs actualizar, which writes the counts, notes and
 * pickers back. A row is no widget but a short-lived FilaDescarga that works out its geometry from
 * a rectangle and a font; painting, hit tests and tooltips share that layout and agree only if
 * given the same two. A delete request goes from the row through the list to the screen, which
 * asks before moving anything.
 */
#include "catalogue/vistas/vistamisdescargas.h"

#include "tracks/asa.h"
#include "tracks/origen.h"
#include "tracks/portada.h"

#include "app/avisos.h"
#include "app/comandos.h"
#include "app/idioma.h"
#include "app/seleccion.h"
#include "catalogue/estadobajada.h"
#include "platform/escritorio.h"
#include "player/preescucha.h"
#include "player/reproductor.h"
#include "ui/cargadorimagenes.h"
#include "ui/colores.h"
#include "ui/gestos.h"
#include "ui/hojaconidioma.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "ui/textoplano.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Measures are in layout pixels, except kMarca, which is a size in points and goes through
// puntosAPixeles where it is used.
constexpr qreal kCubierta = 36;
constexpr qreal kMargenV = 2;
constexpr qreal kEntre = 10;
constexpr qreal kEspacioMinimo = 6;
constexpr qreal kFondoH = 8;     // the row's rounded background, inset from the list's edges
constexpr qreal kInteriorH = 8;  // the row's content, inset from its background
constexpr qreal kSeparacion = 4; // between two rows' backgrounds
constexpr qreal kAsa = 24;
constexpr qreal kMenu = 20;
constexpr qreal kGenero = 110;
constexpr qreal kFecha = 150;
constexpr qreal kBytes = 70;
constexpr qreal kMarca = 10.5;

// The row's fonts derive from the view's font through these functions, both for measuring and for
// painting. Setting a font directly in only one of the two would make widths and drawn text
// disagree.
QFont fTitulo(const QFont& base) { return letras::conPuntos(base, 13, QFont::DemiBold); }
QFont fArtista(const QFont& base) { return letras::conPuntos(base, 11.5); }
QFont fDato(const QFont& base) { return letras::conPuntos(base, 11); }
QFont fBytes(const QFont& base)
{
    // Digits of equal width keep the sizes comparable down the column. The style hint lets Qt
    // choose another fixed-width face where no family has this name.
    QFont f = letras::conPuntos(base, 11);
    f.setFamily(QStringLiteral("monospace"));
    f.setStyleHint(QFont::Monospace);
    return f;
}

// At 96 pixels and 72 points to the inch, 12 points give 16 pixels and the 10.5 of kMarca give 14.
qreal puntosAPixeles(qreal puntos)
{
    // Symbols are sized like text of that many points.
    return puntos * 96.0 / 72.0;
}

QColor secundario(const QPalette& paleta)
{
    return paleta.color(QPalette::PlaceholderText);
}

// A date of zero or less counts as unknown and leaves the column blank.
QString textoFecha(double fecha)
{
    return fecha > 0 ? fechaCortaHora(fecha) : QString();
}

// The time column: its width, or the longest date and time the language writes when that is wider
// (sizes of text are in points, which take more pixels than the layout's widths).
qreal anchoFecha(const QFont& base)
{
    // A sample for measuring only, with two digits in the day, the hour and the minutes.
    // fechaCortaHora takes seconds, hence the division of the milliseconds.
    const QDateTime larga(QDate(2026, 9, 28), QTime(12, 59));
    const qreal texto = QFontMetricsF(fDato(base)).horizontalAdvance(fechaCortaHora(larga.toMSecsSinceEpoch() / 1000.0));
    // Rounding up and adding two pixels keeps the sample from being elided over a fraction. A text
    // 163.2 wide gives a column of 166, while one of 120 leaves the usual 150.
    return std::max(kFecha, std::ceil(texto) + 2);
}

} // namespace

// --- FilaDescarga ------------------------------------------------------------------------------

struct FilaDescarga::Disposicion
{
    QRectF fondo;
    QRectF cubierta;
    QRectF texto;
    QRectF etiqueta;
    QRectF genero;
    QRectF fecha;
    QRectF bytes;
    // Empty when no likes button is lent or it gives no size for this track. The columns to its
    // left then move right into the free room.
    std::optional<QRectF> meGusta;
    QRectF asa;
    QRectF menu;
};

FilaDescarga::FilaDescarga(const ItemDescarga& x, const QList<Tema>& lista, std::function<void()> borrar,
                           const ModelosFila& modelos)
    : m_x(x), m_lista(lista), m_borrar(std::move(borrar)), m_m(modelos)
{
}

// The cover's 36, twice 2 of margin and twice 4 of separation make 48. From a rectangle that high,
// disponer takes 2 at the top and bottom for the background, leaving 44, and 2 more at each for
// the content, leaving 40 around the cover.
int FilaDescarga::alto()
{
    return static_cast<int>(kCubierta + 2 * kMargenV + 2 * kSeparacion);
}

QString FilaDescarga::textoArtista(const Tema& tema)
{
    // Joining a list leaves no stray dot when the artist or the version is missing.
    QStringList partes;
    if (!tema.artista.isEmpty())
        partes << tema.artista;
    if (!tema.version.isEmpty())
        partes << tema.version;
    return partes.join(QStringLiteral(" · "));
}

// Lays the row out from the right edge inwards, then puts the cover at the left and gives the
// title whatever remains between. The order of the poner calls is therefore the order of the
// columns, read from right to left.
FilaDescarga::Disposicion FilaDescarga::disponer(const QRect& rect, const QFont& base) const
{
    Disposicion d;
    d.fondo = QRectF(rect).adjusted(kFondoH, kSeparacion / 2, -kFondoH, -kSeparacion / 2);
    const QRectF linea = d.fondo.adjusted(kInteriorH, kMargenV, -kInteriorH, -kMargenV);
    const qreal cy = linea.center().y();
    qreal x = linea.right();
    // Places a box with its right edge at x, centred on the row's height, and moves x past it and
    // a gap. In a rectangle from 0 to 900 the content ends at 884: the menu takes 864 to 884, x
    // becomes 854, and the handle takes 830 to 854.
    const auto poner = [&](QSizeF t) {
        const QRectF r(x - t.width(), cy - t.height() / 2, t.width(), t.height());
        x = r.left() - kEntre;
        return r;
    };
    const qreal altoDato = QFontMetricsF(fDato(base)).height();
    d.menu = poner({kMenu, kMenu});
    d.asa = poner({kAsa, kAsa});
    if (const BotonFila* b = m_m.de(&VecinosFila::meGusta))
        if (const auto t = b->tamano(m_x.tema))
            d.meGusta = poner(*t);
    d.bytes = poner({kBytes, altoDato});
    d.fecha = poner({anchoFecha(base), altoDato});
    d.genero = poner({kGenero, altoDato});
    d.etiqueta = poner(EtiquetaOrigen::tamano(m_x.tema, base));
    d.cubierta = QRectF(linea.left(), cy - kCubierta / 2, kCubierta, kCubierta);
    const qreal izquierda = d.cubierta.right() + kEntre;
    // The last poner already took the full gap off x. It is given back and the smaller minimum
    // used instead, so an x of 400 ends the text at 404.
    const qreal derecha = x + kEntre - kEspacioMinimo;
    // In a narrow row the columns keep their widths and the text shrinks; the floor of zero avoids
    // a rectangle of negative width.
    d.texto = QRectF(izquierda, linea.top(), std::max<qreal>(0, derecha - izquierda), linea.height());
    return d;
}

void FilaDescarga::pintar(QPainter& p, const QRect& rect, const QPalette& paleta, const QFont& base) const
{
    const Disposicion d = disponer(rect, base);
    // The painter belongs to the view, so the hints, pens and fonts set below are undone by the
    // restore at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Icons are requested at the device's pixel ratio to stay sharp on dense screens; with no
    // device the ratio is 1.
    const qreal escala = p.device() ? p.device()->devicePixelRatioF() : 1.0;

    // The tint follows the track in the selection model, not the selected state the view passes to
    // its delegate. That is why the list repaints on temaChanged.
    if (m_m.sel && m_m.sel->tema() == m_x.tema) {
        QColor c = colores::pool();
        c.setAlphaF(0.12);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(d.fondo, 6, 6);
    }

    Portada::pintar(p, d.cubierta, m_x.tema, Portada::cargador());

    // Title with the on-disk mark right after it, and the artist line under them.
    const QFont ft = fTitulo(base);
    const QFont fa = fArtista(base);
    const QFontMetricsF mt(ft);
    const QFontMetricsF ma(fa);
    // The two lines and the 2 pixels between them are centred in the row as one block.
    const qreal altoTexto = mt.height() + 2 + ma.height();
    const qreal arriba = d.texto.center().y() - altoTexto / 2;
    const qreal marca = puntosAPixeles(kMarca);
    // The mark and its 5-pixel gap are set aside before the title is elided, so a long title
    // cannot push the mark out. A text area of 300 leaves the title 300 - 14 - 5 = 281.
    const qreal anchoTitulo = std::max<qreal>(0, d.texto.width() - marca - 5);
    const QString titulo = mt.elidedText(m_x.tema.titulo, Qt::ElideRight, anchoTitulo);
    const bool actual = m_m.rep && m_m.rep->actual() == m_x.tema;
    p.setFont(ft);
    p.setPen(actual ? colores::pool() : paleta.color(QPalette::Text));
    // As wide as the title that is actually drawn, not as its column, which is what keeps the mark
    // right after a short title.
    const QRectF rTitulo(d.texto.left(), arriba, mt.horizontalAdvance(titulo), mt.height());
    p.drawText(rTitulo, Qt::AlignLeft | Qt::AlignVCenter, titulo);
    const QRectF rMarca(rTitulo.right() + 5, rTitulo.center().y() - marca / 2, marca, marca);
    // The empty source rectangle stands for the whole pixmap, which is fitted into rMarca.
    p.drawPixmap(rMarca, iconos::pixmap("checkmark.circle.fill", qRound(marca), colores::verde(), escala), QRectF());
    p.setFont(fa);
    p.setPen(secundario(paleta));
    p.drawText(QRectF(d.texto.left(), arriba + mt.height() + 2, d.texto.width(), ma.height()), Qt::AlignLeft | Qt::AlignVCenter,
               ma.elidedText(textoArtista(m_x.tema), Qt::ElideRight, d.texto.width()));

    EtiquetaOrigen::pintar(p, d.etiqueta.topLeft(), m_x.tema, secundario(paleta), base);

    // Text is elided to its own column, so a long genre cannot run into the date beside it.
    const auto dato = [&](const QRectF& r, const QFont& f, const QString& texto, Qt::Alignment donde) {
        p.setFont(f);
        p.setPen(secundario(paleta));
        p.drawText(r, donde | Qt::AlignVCenter, QFontMetricsF(f).elidedText(texto, Qt::ElideRight, r.width()));
    };
    dato(d.genero, fDato(base), m_x.genero, Qt::AlignLeft);
    dato(d.fecha, fDato(base), textoFecha(m_x.fecha), Qt::AlignLeft);
    // Right-aligned in a fixed-width font, so the sizes line up at their ends.
    dato(d.bytes, fBytes(base), formatoBytes(m_x.bytes), Qt::AlignRight);

    // The heart has room only while the likes lend it.
    if (d.meGusta)
        m_m.de(&VecinosFila::meGusta)->pintar(p, *d.meGusta, m_x.tema, paleta);

    // The handle: a tinted square with three lines.
    QColor fondoAsa = colores::pool();
    fondoAsa.setAlphaF(0.18);
    p.setPen(Qt::NoPen);
    p.setBrush(fondoAsa);
    p.drawRoundedRect(d.asa, 6, 6);
    // Half the handle's size read as points: 12 points, so 16 pixels centred in the 24-pixel
    // square.
    const qreal lineas = puntosAPixeles(kAsa * 0.5);
    const QRectF rLineas(d.asa.center().x() - lineas / 2, d.asa.center().y() - lineas / 2, lineas, lineas);
    p.drawPixmap(rLineas, iconos::pixmap("line.3.horizontal", qRound(lineas), colores::pool(), escala), QRectF());

    const qreal puntos = puntosAPixeles(12);
    const QRectF rPuntos(d.menu.center().x() - puntos / 2, d.menu.center().y() - puntos / 2, puntos, puntos);
    p.drawPixmap(rPuntos, iconos::pixmap("ellipsis", qRound(puntos), paleta.color(QPalette::Text), escala), QRectF());
    p.restore();
}

// Recomputes the layout instead of remembering it, so the answer fits whatever rectangle and font
// are passed. A zone the row lacks, such as an absent heart, gives an empty rectangle.
QRectF FilaDescarga::rectDe(Zona zona, const QRect& rect, const QFont& base) const
{
    const Disposicion d = disponer(rect, base);
    switch (zona) {
    case Zona::meGusta:
        return d.meGusta.value_or(QRectF());
    case Zona::asa:
        return d.asa;
    case Zona::menu:
        return d.menu;
    case Zona::fila:
        return d.fondo;
    case Zona::nada:
        break;
    }
    return {};
}

// The small targets come before the row, whose rectangle contains them; tested first, it would
// take their clicks. The row counts over its full rectangle, including the strip outside the
// rounded background, while rectDe returns only the background for it.
FilaDescarga::Zona FilaDescarga::zona(const QRect& rect, const QPoint& punto, const QFont& base) const
{
    const Disposicion d = disponer(rect, base);
    const QPointF pt(punto);
    if (d.menu.contains(pt))
        return Zona::menu;
    if (d.asa.contains(pt))
        return Zona::asa;
    if (d.meGusta && d.meGusta->contains(pt))
        return Zona::meGusta;
    if (QRectF(rect).contains(pt))
        return Zona::fila;
    return Zona::nada;
}

QString FilaDescarga::ayuda(Zona zona, const QRect& rect, const QPoint& punto, const QFont& base) const
{
    switch (zona) {
    case Zona::asa:
        return L("Arrástralo al deck de Serato, rekordbox, Traktor o VirtualDJ");
    case Zona::meGusta:
        if (const BotonFila* b = m_m.de(&VecinosFila::meGusta))
            return b->ayuda(m_x.tema);
        return {};
    case Zona::fila: {
        // The check mark after the title.
        const Disposicion d = disponer(rect, base);
        const QFontMetricsF mt(fTitulo(base));
        // Estimates where pintar puts the mark: after the title, capped at the room the title may
        // use, plus the 5-pixel gap. With the text starting at 60 and 300 wide, a title measuring
        // 500 is capped at 281, so the mark is expected from 346 to 360.
        const qreal inicio = d.texto.left() + std::min(mt.horizontalAdvance(m_x.tema.titulo), d.texto.width() - puntosAPixeles(kMarca) - 5) + 5;
        // One pixel of slack on each side, and only about the upper half of the row, since the
        // artist line lies below. An unknown date goes on as no value, not as zero.
        if (punto.x() >= inicio - 1 && punto.x() <= inicio + puntosAPixeles(kMarca) + 1 && punto.y() < d.texto.center().y() + 2)
            return textoBajada(m_x.fecha > 0 ? std::optional<double>(m_x.fecha) : std::nullopt);
        return {};
    }
    case Zona::menu:
    case Zona::nada:
        break;
    }
    return {};
}

// The models a row works with may be null. The actions that need them then do nothing, and the row
// can still be painted.
void FilaDescarga::seleccionar() const
{
    if (m_m.sel)
        m_m.sel->setTema(m_x.tema);
}

void FilaDescarga::tocar() const
{
    // Sends the whole list along with the track. Rows made by ListaDescargas::fila carry that
    // list; those the delegate makes for painting have an empty one and no delete callback, so
    // they must not be used to act.
    if (m_m.rep)
        m_m.rep->tocar(m_x.tema, m_lista, false, false, std::nullopt);
}

void FilaDescarga::preEscuchar() const
{
    if (m_m.pre)
        m_m.pre->escuchar(m_x.tema);
}

void FilaDescarga::mostrarEnFinder() const
{
    plataforma::Escritorio::actual().revelar(m_x.ruta);
}

void FilaDescarga::pulsarMeGusta(QWidget* vista, const QRect& donde) const
{
    if (BotonFila* b = m_m.de(&VecinosFila::meGusta))
        b->pulsar(m_x.tema, vista, donde);
}

void FilaDescarga::llenarMenu(QMenu& menu) const
{
    // Each entry captures this copy by value, so it does not depend on the row object that opened
    // the menu, nor on a row number that may change while the menu is open.
    const FilaDescarga f = *this;
    QObject::connect(menu.addAction(L("Reproducir")), &QAction::triggered, &menu, [f] { f.tocar(); });
    QObject::connect(menu.addAction(L("🎧 Pre-escuchar (espacio)")), &QAction::triggered, &menu, [f] { f.preEscuchar(); });
    QObject::connect(menu.addAction(L("Mostrar en la carpeta")), &QAction::triggered, &menu, [f] { f.mostrarEnFinder(); });
    // The playlist entries belong to another part of the program and appear only while it lends
    // them.
    if (EntradasMenu* e = m_m.de(&VecinosFila::menuAnadirPlaylist))
        e->anadir(menu, {m_x.tema});
    menu.addSeparator();
    QAction* borrar = menu.addAction(L("Borrar del disco…"));
    // Nothing is deleted at this point: the callback leads to the screen's confirmation.
    QObject::connect(borrar, &QAction::triggered, &menu, [f] {
        if (f.m_borrar)
            f.m_borrar();
    });
}

// --- DelegadoDescargas ---------------------------------------------------------------------------

DelegadoDescargas::DelegadoDescargas(const ModelosFila& modelos, QObject* parent)
    : QStyledItemDelegate(parent), m_modelos(modelos)
{
}

void DelegadoDescargas::paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& index) const
{
    const ItemDescarga x = index.data(ModeloDescargas::kRolItem).value<ItemDescarga>();
    // Optional hook, told about each row just before it is drawn.
    if (alPintar)
        alPintar(x);
    // The row is thrown away after drawing, so it gets no list and no delete callback. The hit
    // tests take their rectangle from rectDeFila, which has to match the one painted here, or
    // clicks would miss what is drawn.
    FilaDescarga(x, {}, {}, m_modelos).pintar(*p, rectPintado(opcion.rect, opcion.widget), opcion.palette, opcion.font);
}

QSize DelegadoDescargas::sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex&) const
{
    return {opcion.rect.width() > 0 ? opcion.rect.width() : 900, FilaDescarga::alto()};
}

// --- ListaDescargas ------------------------------------------------------------------------------

ListaDescargas::ListaDescargas(ModeloDescargas* modelo, const ModelosFila& modelos, QWidget* parent)
    : ListaFilas(parent), m_modelo(modelo), m_modelos(modelos), m_delegado(new DelegadoDescargas(modelos, this))
{
    setModel(modelo);
    setItemDelegate(m_delegado);

    // What the rows draw from besides the list itself; a download's progress is not among it.
    QWidget* vp = viewport();
    // Repaints the whole viewport, because a change of the playing or selected track concerns both
    // the old row and the new one. The viewport is the context of these connections, so they end
    // with it.
    const auto todo = [vp] { vp->update(); };
    if (modelos.rep)
        connect(modelos.rep, &Reproductor::actualChanged, vp, todo);
    if (modelos.sel)
        connect(modelos.sel, &Seleccion::temaChanged, vp, todo);
    connect(&Portada::cargador(), &CargadorImagenes::lista, vp, todo);
    if (modelos.vecinos)
        connect(modelos.vecinos, &VecinosFila::cambiaron, vp, todo);
}

// Builds the row that clicks, drags and menus act on. The number must be that of a visible row, so
// callers check their index first.
FilaDescarga ListaDescargas::fila(int fila) const
{
    const ItemDescarga& x = m_modelo->visible(fila);
    const QString id = x.id;
    // The callback may run later, from a menu entry. It keeps the id instead of the row number,
    // and a guarded pointer, so it names the same track after the list changes and does nothing
    // once the list is gone.
    QPointer<const ListaDescargas> yo(this);
    return FilaDescarga(x, m_modelo->lista(),
                        [yo, id] {
                            if (yo && yo->borrar)
                                yo->borrar(id);
                        },
                        m_modelos);
}

void ListaDescargas::mouseMoveEvent(QMouseEvent* evento)
{
    const QPoint pos = evento->position().toPoint();
    const QModelIndex idx = indexAt(pos);
    // The cursor is worked out on each move, before the drag is considered, so it also goes back
    // to normal off the rows.
    const auto zona = idx.isValid() ? fila(idx.row()).zona(rectDeFila(idx), pos, font()) : FilaDescarga::Zona::nada;
    if (zona == FilaDescarga::Zona::asa)
        viewport()->setCursor(Qt::OpenHandCursor);
    else
        viewport()->unsetCursor();
    // A drag needs a press still pending, the left button held, a valid pressed row, and a press
    // that began on the handle. Moving onto the handle with the button already down starts none.
    if (!m_inicio || !(evento->buttons() & Qt::LeftButton) || !m_pulsada.isValid()
        || m_zonaPulsada != FilaDescarga::Zona::asa)
        return;
    const QPoint d = pos - *m_inicio;
    // Straight-line distance from the press: 3 across and 4 down count as 5. Up to the threshold
    // it is taken for an unsteady click.
    if (std::hypot(d.x(), d.y()) <= Asa::kUmbral)
        return;
    // Cleared before the drag begins, so that further moves cannot start a second one from the
    // same press.
    m_inicio.reset();
    // The file of the pressed row, though the pointer may be over another row by now.
    arrastrar(fila(m_pulsada.row()).item().ruta);
}

void ListaDescargas::mouseReleaseEvent(QMouseEvent* evento)
{
    const std::optional<Clic> clic = soltar(evento);
    if (!clic)
        return;
    // Only the menu and the heart act on release. The menu button opens its menu at the bottom
    // left corner of its own rectangle.
    if (clic->zona == FilaDescarga::Zona::menu)
        abrirMenu(clic->fila, clic->donde.bottomLeft());
    else if (clic->zona == FilaDescarga::Zona::meGusta)
        clic->fila.pulsarMeGusta(this, clic->donde);
}

void ListaDescargas::contextMenuEvent(QContextMenuEvent* evento)
{
    // The right button opens the same menu from any point of a row, at the pointer; the blank
    // space under the rows opens none.
    const QModelIndex idx = indexAt(evento->pos());
    if (idx.isValid())
        abrirMenu(fila(idx.row()), evento->globalPos());
}

void ListaDescargas::abrirMenu(const FilaDescarga& f, const QPoint& global)
{
    // The menu lives for this call only, and it is the context of its entries' connections, so
    // they end with it.
    QMenu menu(this);
    f.llenarMenu(menu);
    Gestos::actual().mostrarMenu(menu, global);
}

bool ListaDescargas::viewportEvent(QEvent* evento)
{
    if (evento->type() == QEvent::ToolTip) {
        auto* ayuda = static_cast<QHelpEvent*>(evento);
        const QModelIndex idx = indexAt(ayuda->pos());
        QString texto;
        if (idx.isValid()) {
            const FilaDescarga f = fila(idx.row());
            const QRect r = rectDeFila(idx);
            // The zone and its help are worked out from the same rectangle, point and font.
            texto = f.ayuda(f.zona(r, ayuda->pos(), font()), r, ayuda->pos(), font());
        }
        // Off the rows, or over a zone without help, the text is empty, and a tip left from the
        // previous zone has to be hidden.
        if (texto.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(ayuda->globalPos(), textoPlano::ayuda(texto), viewport());
        // Marks the event as handled, so the base view does not go on to show a tip of its own.
        return true;
    }
    return QListView::viewportEvent(evento);
}

void ListaDescargas::arrastrar(const QString& ruta)
{
    // Always the file itself, wherever it is let go.
    Asa::arrastrar(this, ruta);
}

// --- VistaMisDescargas ---------------------------------------------------------------------------

namespace {

// The values the model works with, in the order of the controls. The position ties each one to its
// button id or picker row and to its label in retraducir, so a new or moved entry has to change
// there too.
const QStringList kTipos{QStringLiteral("todo"), QStringLiteral("audio"), QStringLiteral("video"), QStringLiteral("karaoke")};
const QStringList kOrdenes{QStringLiteral("fecha"), QStringLiteral("artista"), QStringLiteral("titulo")};

void secundarioEn(QLabel* etiqueta, qreal puntos)
{
    etiqueta->setFont(letras::conPuntos(etiqueta->font(), puntos));
    QPalette p = etiqueta->palette();
    // A QLabel draws its text with WindowText. The colour is copied at the moment of the call and
    // does not follow later palette changes by itself.
    p.setColor(QPalette::WindowText, p.color(QPalette::PlaceholderText));
    etiqueta->setPalette(p);
}

} // namespace

VistaMisDescargas::VistaMisDescargas(QWidget* parent, Descargas& dl, Ajustes& aj, const ModelosFila& modelos,
                                     Preferencias& preferencias)
    : QWidget(parent), m_dl(dl), m_aj(aj), m_modelo(new ModeloDescargas(dl, preferencias, this))
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(22, 14, 22, 0);
    columna->setSpacing(10);

    auto* cabecera = new QHBoxLayout();
    cabecera->setSpacing(10);
    m_titulo = new QLabel(this);
    m_titulo->setFont(letras::conPuntos(font(), 24, QFont::Black));
    m_cuenta = new QLabel(this);
    secundarioEn(m_cuenta, 13);
    m_abrir = new QPushButton(this);
    m_cambiar = new QPushButton(this);
    cabecera->addWidget(m_titulo, 0, Qt::AlignBaseline);
    cabecera->addWidget(m_cuenta, 0, Qt::AlignBaseline);
    cabecera->addStretch();
    cabecera->addWidget(m_abrir);
    cabecera->addWidget(m_cambiar);
    connect(m_abrir, &QPushButton::clicked, this, &VistaMisDescargas::abrirCarpeta);
    connect(m_cambiar, &QPushButton::clicked, this, [] {
        // The settings window is lent by another part; until it is there the button does nothing.
        if (Comandos::shared().ajustes)
            Comandos::shared().ajustes->abrirAjustes();
    });

    m_subtitulo = new QLabel(this);
    m_subtitulo->setWordWrap(true);
    // It names the member's own folder.
    textoPlano::etiqueta(m_subtitulo);
    secundarioEn(m_subtitulo, 11.5);

    // Filters: search, kind, genre, order.
    auto* filtros = new QHBoxLayout();
    filtros->setSpacing(10);
    auto* buscar = new QFrame(this);
    buscar->setObjectName(QStringLiteral("campoBuscar"));
    buscar->setMaximumWidth(300);
    buscar->setStyleSheet(QStringLiteral("#campoBuscar { background: rgba(128,128,128,31); border-radius: 7px; }"
                                         "#campoBuscar QLineEdit { background: transparent; border: none; }"
                                         "#campoBuscar QToolButton { border: none; background: transparent; }"));
    auto* fila = new QHBoxLayout(buscar);
    fila->setContentsMargins(8, 5, 8, 5);
    fila->setSpacing(6);
    auto* lupa = new QLabel(buscar);
    const QColor gris = palette().color(QPalette::PlaceholderText);
    lupa->setPixmap(iconos::pixmap("magnifyingglass", 14, gris, devicePixelRatioF()));
    m_campo = new QLineEdit(buscar);
    m_limpiar = new QToolButton(buscar);
    m_limpiar->setIcon(iconos::icono("xmark.circle.fill", gris));
    m_limpiar->setCursor(Qt::ArrowCursor);
    m_limpiar->hide();
    fila->addWidget(lupa);
    fila->addWidget(m_campo, 1);
    fila->addWidget(m_limpiar);
    // The single path for the search text. The clear button goes through it too, as clear() emits
    // textChanged, which empties the filter and hides the button.
    connect(m_campo, &QLineEdit::textChanged, this, [this](const QString& q) {
        m_limpiar->setVisible(!q.isEmpty());
        m_modelo->setQ(q);
    });
    connect(m_limpiar, &QToolButton::clicked, m_campo, &QLineEdit::clear);

    auto* segmentos = new QWidget(this);
    segmentos->setFixedWidth(280);
    auto* filaSeg = new QHBoxLayout(segmentos);
    filaSeg->setContentsMargins(0, 0, 0, 0);
    filaSeg->setSpacing(0);
    m_tipo = new QButtonGroup(this);
    m_tipo->setExclusive(true);
    for (int i = 0; i < kTipos.size(); ++i) {
        auto* b = new QToolButton(segmentos);
        b->setCheckable(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Only the outer corners of the first and last buttons are rounded, so the row reads as
        // one control.
        const QString radios = i == 0 ? QStringLiteral("border-top-left-radius: 6px; border-bottom-left-radius: 6px;")
                               : i == kTipos.size() - 1 ? QStringLiteral("border-top-right-radius: 6px; border-bottom-right-radius: 6px;")
                                                        : QString();
        b->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid palette(mid); padding: 3px 6px; %1 }").arg(radios)
                         + colores::hojaElegido("QToolButton"));
        // The id is the position in kTipos, which idClicked hands back below and mostrarFiltros
        // uses to find the button.
        m_tipo->addButton(b, static_cast<int>(i));
        m_botonesTipo << b;
        filaSeg->addWidget(b);
    }
    // idClicked answers to clicks, not to setChecked, so showing the model's kind in
    // mostrarFiltros does not write it back.
    connect(m_tipo, &QButtonGroup::idClicked, this, [this](int id) { m_modelo->setTipo(kTipos.value(id)); });

    m_etiquetaGenero = new QLabel(this);
    m_genero = new QComboBox(this);
    m_genero->setFixedWidth(210 - 60);
    // activated comes from the user's choice, not from setCurrentIndex. The value travels as item
    // data because the visible text of the first entry is translated.
    connect(m_genero, &QComboBox::activated, this, [this](int i) { m_modelo->setGenero(m_genero->itemData(i).toString()); });
    m_etiquetaOrden = new QLabel(this);
    m_orden = new QComboBox(this);
    m_orden->setFixedWidth(190 - 50);
    // The entries start without text; retraducir names them by position.
    for (int i = 0; i < kOrdenes.size(); ++i)
        m_orden->addItem(QString(), kOrdenes.at(i));
    connect(m_orden, &QComboBox::activated, this, [this](int i) { m_modelo->setOrden(m_orden->itemData(i).toString()); });
    filtros->addWidget(buscar, 1);
    filtros->addWidget(segmentos);
    filtros->addWidget(m_etiquetaGenero);
    filtros->addWidget(m_genero);
    filtros->addWidget(m_etiquetaOrden);
    filtros->addWidget(m_orden);
    filtros->addStretch();

    m_notaFiltro = new QLabel(this);
    secundarioEn(m_notaFiltro, 11.5);

    m_lista = new ListaDescargas(m_modelo, modelos, this);
    m_lista->borrar = [this](const QString& id) { pedirBorrado({id}); };
    m_vacio = new QLabel(m_lista);
    m_vacio->setAlignment(Qt::AlignCenter);
    // The label lies over the list, so the mouse has to pass through it to reach the list.
    m_vacio->setAttribute(Qt::WA_TransparentForMouseEvents);
    secundarioEn(m_vacio, 13);
    // The list lays its viewport out after this screen's own resize: the empty text follows the
    // viewport itself, or it stays as small as the list was before it was shown.
    m_lista->viewport()->installEventFilter(this);

    columna->addLayout(cabecera);
    columna->addWidget(m_subtitulo);
    columna->addLayout(filtros);
    columna->addWidget(m_notaFiltro);
    columna->addWidget(m_lista, 1);

    // The model reports each change of its list or filters here, so the handlers above write to
    // the model and leave the rest of the screen alone.
    connect(m_modelo, &ModeloDescargas::cambiaron, this, &VistaMisDescargas::actualizar);
    // The subtitle names the folder and how it is divided, so these three settings write the texts
    // again.
    connect(&aj, &Ajustes::carpetaBaseChanged, this, &VistaMisDescargas::retraducir);
    connect(&aj, &Ajustes::porOrigenChanged, this, &VistaMisDescargas::retraducir);
    connect(&aj, &Ajustes::porGeneroChanged, this, &VistaMisDescargas::retraducir);
    // Comes last because it writes to every label and picker above. Through actualizar it also
    // fills in the first counts and genres.
    retraducir();
}

void VistaMisDescargas::retraducir()
{
    m_titulo->setText(L("Mis descargas"));
    m_abrir->setText(L("Abrir la carpeta"));
    m_cambiar->setText(L("Cambiar carpeta…"));
    // Each optional piece brings its own leading separator, so with both settings off the sentence
    // goes straight from the folder to the full stop.
    const QString origen = m_aj.porOrigen() ? QStringLiteral(" · Pool / Fonarium / Cinarium / Karaoke") : QString();
    const QString genero = m_aj.porGenero() ? L(" · por género") : QString();
    m_subtitulo->setText(L("En %@%@%@. Arrástralas a Serato, rekordbox, Traktor o VirtualDJ; funcionan sin internet.",
                           m_aj.carpetaBase(), origen, genero));
    m_campo->setPlaceholderText(L("Buscar en lo bajado"));
    const QStringList tipos{L("Todo"), L("Audio"), L("Video"), L("Karaoke")};
    for (int i = 0; i < m_botonesTipo.size(); ++i)
        m_botonesTipo.at(i)->setText(tipos.value(i));
    m_etiquetaGenero->setText(L("Género"));
    m_etiquetaOrden->setText(L("Orden"));
    const QStringList ordenes{L("Recién bajadas"), L("Artista"), L("Título")};
    for (int i = 0; i < ordenes.size(); ++i)
        m_orden->setItemText(i, ordenes.at(i));
    // The counts, the empty text and the first genre entry contain translated words too.
    actualizar();
}

void VistaMisDescargas::actualizar()
{
    const qint64 todos = m_modelo->cuantos();
    const qint64 visibles = m_modelo->rowCount();
    m_cuenta->setText(L("%lld temas · %@", todos, formatoBytes(m_dl.totalBytes())));
    // The note goes by the counts, not by whether a filter is set: 30 visible out of 120 show it,
    // while a filter that lets all 120 through does not.
    m_notaFiltro->setVisible(visibles != todos);
    if (visibles != todos)
        m_notaFiltro->setText(L("Se ven %lld · %@", visibles, formatoBytes(m_modelo->bytesVisibles())));
    m_vacio->setVisible(visibles == 0);
    // Nothing downloaded and nothing matching are told apart by the total. The text is set even
    // while the label is hidden, so it is right when the label appears.
    m_vacio->setText(todos == 0 ? L("Todavía no has bajado nada.") : L("Nada con ese filtro."));
    actualizarGeneros();
    mostrarFiltros();
    colocarVacio();
}

// The kind and the order as the model has them, also when they were changed elsewhere.
void VistaMisDescargas::mostrarFiltros()
{
    // A kind that is not in kTipos gives -1, for which the group has no button, and the checked
    // one stays as it was.
    if (QAbstractButton* b = m_tipo->button(static_cast<int>(kTipos.indexOf(m_modelo->tipo()))))
        b->setChecked(true);
    // An order that is not in kOrdenes also gives -1, and the picker then shows the first entry.
    m_orden->setCurrentIndex(std::max<qsizetype>(0, kOrdenes.indexOf(m_modelo->orden())));
}

void VistaMisDescargas::actualizarGeneros()
{
    // The empty value comes first and stands for all genres.
    QStringList valores{QString()};
    valores << m_modelo->generos();
    // A chosen genre that is gone keeps filtering, and the picker keeps showing it.
    if (!valores.contains(m_modelo->genero()))
        valores << m_modelo->genero();
    // Clearing and refilling move the current index several times; the block keeps those steps
    // from being signalled.
    m_genero->blockSignals(true);
    m_genero->clear();
    for (const QString& v : std::as_const(valores))
        m_genero->addItem(v.isEmpty() ? L("Todos los géneros") : v, v);
    // The chosen genre is found in every case, since it was added above if the model's list lacked
    // it.
    m_genero->setCurrentIndex(static_cast<int>(valores.indexOf(m_modelo->genero())));
    m_genero->blockSignals(false);
}

void VistaMisDescargas::colocarVacio()
{
    // The label is a child of the list, like the viewport, so the geometry can be copied without
    // converting coordinates.
    m_vacio->setGeometry(m_lista->viewport()->geometry());
    m_vacio->raise();
}

void VistaMisDescargas::abrirCarpeta()
{
    QString carpeta = m_aj.carpetaBase();
    // Qt does not expand the tilde. mid(1) drops it and keeps the slash, so with a home of
    // /home/uno, "~/Musica" becomes /home/uno/Musica. A name such as "~otra" is left as it is.
    if (carpeta == QStringLiteral("~") || carpeta.startsWith(QStringLiteral("~/")))
        carpeta = QDir::homePath() + carpeta.mid(1);
    // A folder that is not there opens nothing and says nothing.
    if (!QFileInfo(carpeta).isDir())
        return;
    plataforma::Escritorio::actual().abrir(QUrl::fromLocalFile(carpeta));
}

void VistaMisDescargas::pedirBorrado(const QStringList& claves)
{
    // An empty request or a second one while the box is open is ignored, so the claves waiting are
    // not replaced under an open question.
    if (claves.isEmpty() || m_confirmacion)
        return;
    m_porBorrar = claves;
    // The question names the first track only, though all the claves go along when it is accepted.
    const std::optional<Tema> ficha = m_dl.ficha(claves.first());
    const QString nombre = ficha ? ficha->titulo : QString();
    HojaConIdioma::abrir(
        this,
        [this, claves, nombre](QWidget* padre) -> QDialog* {
            auto* caja = new QMessageBox(padre);
            caja->setIcon(QMessageBox::Warning);
            const QString titulo = L("¿Borrar «%@» del disco?", nombre);
            caja->setWindowTitle(titulo);
            // The title is the track's own, as its source wrote it.
            textoPlano::caja(caja, titulo,
                             L("Se manda a la Papelera (no se borra para siempre). Si está en una playlist, se queda en ella como «sin bajar»."));
            QPushButton* mandar = caja->addButton(L("Mandar a la Papelera"), QMessageBox::DestructiveRole);
            caja->addButton(QMessageBox::Cancel);
            // Enter falls on Cancel, so nothing moves without a deliberate choice.
            caja->setDefaultButton(QMessageBox::Cancel);
            // The dialog empties porBorrar as it closes, which may come before this click is handled.
            connect(mandar, &QPushButton::clicked, this, [this, claves] { mandarAPapelera(claves); });
            return caja;
        },
        this, [this](QDialog* hoja) { m_confirmacion = static_cast<QMessageBox*>(hoja); },
        // However it closes, nothing waits any more.
        [this] { m_porBorrar.clear(); });
}

void VistaMisDescargas::mandarAPapelera(const QStringList& claves)
{
    m_porBorrar.clear();
    const int movidos = m_dl.aLaPapelera(claves);
    // The count of files moved picks the note: one or more gives the first text, zero the second.
    m_dl.avisos().setNota(movidos > 0 ? L("A la Papelera. Si te arrepientes, sácalo de ahí.") : L("No se pudo mover a la Papelera."));
}

void VistaMisDescargas::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Asked for on every show, not just the first, as the files may have changed while another
    // screen was in front.
    m_dl.refrescar(10);
}

void VistaMisDescargas::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    colocarVacio();
}

bool VistaMisDescargas::eventFilter(QObject* objeto, QEvent* evento)
{
    // Reacts to the viewport and lets the event through, so the list still handles its own resize.
    if (objeto == m_lista->viewport() && (evento->type() == QEvent::Resize || evento->type() == QEvent::Move))
        colocarVacio();
    return QWidget::eventFilter(objeto, evento);
}

void VistaMisDescargas::changeEvent(QEvent* evento)
{
    QWidget::changeEvent(evento);
    // retraducir ends in actualizar, so one call renews both the fixed texts and the counts.
    if (evento->type() == QEvent::LanguageChange)
        retraducir();
}
