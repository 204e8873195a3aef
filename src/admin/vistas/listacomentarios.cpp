/*
 * Shows comments as cards painted by a delegate, so neither a card nor its buttons are widgets.
 * FilaComentario is a view of one JSON object, built whenever a row is needed; painting, hit
 * testing, focus rectangles and row heights all go through its one layout function.
 * ListaComentarios keeps what must outlast it: marks being sent, hover, keyboard focus and cached
 * heights. Mouse and keyboard both end in hacer, which records a mark before running the callback.
 * A new list clears the marks, hover and heights, and moves the focus only if its place is gone.
 */
#include "admin/vistas/listacomentarios.h"

#include "admin/accionadm.h"
#include "admin/ayudasadm.h"
#include "admin/vistas/cajaadm.h"
#include "admin/vistas/vistaadmcomentarios.h"
#include "app/idioma.h"
#include "ui/colores.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTextLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kMargen = 12;
constexpr qreal kEntreLineas = 6;
constexpr qreal kAltoBoton = 26;
constexpr qreal kEntreBotones = 8;
// Horizontal padding of a button, both sides together; "Copiar" takes half of it.
constexpr qreal kRelleno = 24;

QString claveFila(const char* k)
{
    return QString::fromLatin1(k);
}

QFont fNombre(const QFont& base)
{
    QFont f = base;
    f.setBold(true);
    return f;
}

QFont fBotonComentario(const QFont& base)
{
    return base;
}

QFont fBotonPool(const QFont& base)
{
    QFont f = base;
    f.setWeight(QFont::DemiBold);
    return f;
}

// The text comes by value because replace edits in place; the caller's string keeps its newlines.
QString textoMensaje(QString texto)
{
    // A layout breaks lines only at its own separator.
    return texto.replace(QLatin1Char('\n'), QChar::LineSeparator);
}

// Height of the wrapped message, at least one line. It uses the same text conversion and line
// breaker as pintar, so the space reserved matches the lines drawn; change one and the other must
// follow.
qreal altoMensaje(const QString& texto, const QFont& base, qreal ancho)
{
    const QFontMetricsF fm(base);
    // An empty message still takes its line, as a label would.
    if (texto.isEmpty())
        return fm.lineSpacing();
    QTextLayout capa(textoMensaje(texto), base);
    // A word longer than the card breaks at its edge, so nothing is drawn past it.
    qreal alto = 0;
    partirLineasAdm(capa, ancho, &alto);
    return std::max(fm.lineSpacing(), alto);
}

} // namespace

// Where the parts of a card go, in the coordinates of the rectangle given to disponer. `alto` also
// counts the gap under the card, which `tarjeta` leaves out.
struct FilaComentario::Disposicion
{
    QRectF tarjeta;
    QRectF nombre;
    QRectF linea;
    QRectF copiar;
    QRectF mensaje;
    QList<QPair<Zona, QRectF>> botones;
    qreal alto = 0;
};

// The actions are borrowed, not owned. With a null pointer the card can still be measured and
// painted, but accion does nothing, not even copy.
FilaComentario::FilaComentario(const QJsonObject& c, bool marcando, const Acciones* acciones)
    : m_c(c), m_hecho(adm::bandera(c.value(claveFila("atendido")))), m_marcando(marcando), m_acciones(acciones)
{
}

// Falls back to the user name when the comment has no display name.
QString FilaComentario::nombre() const
{
    const QString n = adm::tx(m_c.value(claveFila("nombre")));
    return n.isEmpty() ? adm::tx(m_c.value(claveFila("usuario"))) : n;
}

QString FilaComentario::linea() const
{
    return VistaAdmComentarios::lineaComentario(m_c);
}

QString FilaComentario::mensaje() const
{
    return adm::tx(m_c.value(claveFila("mensaje")));
}

qreal FilaComentario::opacidad() const
{
    return m_hecho ? CajaAdm::kTenue : 1.0;
}

// The order here is both the order on screen and the order of the keyboard stops. An unattended
// comment with an author and a report gives responder, cuenta, informe, atendido; without an
// author the first two go, and once attended the last one goes.
QList<FilaComentario::Zona> FilaComentario::botones() const
{
    QList<Zona> r;
    if (VistaAdmComentarios::autor(m_c))
        r << Zona::responder << Zona::cuenta;
    if (!adm::tx(m_c.value(claveFila("informe"))).isEmpty())
        r << Zona::informe;
    if (!m_hecho)
        r << Zona::atendido;
    return r;
}

// "Copiar" is on every card, so this list is never empty, and pasar relies on that when it takes
// the first or last stop.
QList<FilaComentario::Zona> FilaComentario::paradas() const
{
    return QList<Zona>{Zona::copiar} + botones();
}

// The mark button is off while its mark is being sent. The bare card and the space outside it are
// never active, so a click there runs nothing.
bool FilaComentario::activo(Zona zona) const
{
    if (zona == Zona::atendido)
        return !m_marcando;
    return zona != Zona::nada && zona != Zona::fila;
}

QString FilaComentario::titulo(Zona zona) const
{
    switch (zona) {
    case Zona::responder:
        return L("↩ Responder");
    case Zona::cuenta:
        return L("Ver su cuenta");
    case Zona::informe:
        return L("Ver informe");
    case Zona::atendido:
        return L("✓ Atendido");
    case Zona::copiar:
        return L("Copiar");
    default:
        return {};
    }
}

// Depends only on the comment, the font and the rectangle's position and width; the height is a
// result and is never read from `rect`. Callers that pass the same rectangle and font get the same
// places, which keeps clicks in line with what is painted.
FilaComentario::Disposicion FilaComentario::disponer(const QRect& rect, const QFont& base) const
{
    Disposicion d;
    const QRectF r(rect);
    const qreal ancho = std::max<qreal>(r.width() - 2 * kMargen, 1);
    const qreal x = r.left() + kMargen;
    qreal y = r.top() + kMargen;
    const QFontMetricsF fn(fNombre(base));
    const QFontMetricsF fl(base);
    const qreal altoCabeza = std::max(fn.lineSpacing(), fl.lineSpacing());
    // "Copiar" keeps its place at the end of the first line, whatever the name and the line.
    const qreal anchoCopiar = std::ceil(fl.horizontalAdvance(titulo(Zona::copiar))) + kRelleno / 2;
    d.copiar = QRectF(x + ancho - anchoCopiar, y, anchoCopiar, altoCabeza);
    const qreal antesDeCopiar = std::max<qreal>(ancho - anchoCopiar - 6, 0);
    const qreal anchoNombre = std::min(fn.horizontalAdvance(nombre()), antesDeCopiar);
    d.nombre = QRectF(x, y, anchoNombre, altoCabeza);
    const qreal xLinea = x + anchoNombre + (anchoNombre > 0 ? 6 : 0);
    d.linea = QRectF(xLinea, y, std::max<qreal>(x + antesDeCopiar - xLinea, 0), altoCabeza);
    y += altoCabeza + kEntreLineas;
    const qreal altoM = altoMensaje(mensaje(), base, ancho);
    d.mensaje = QRectF(x, y, ancho, altoM);
    y += altoM;
    const QList<Zona> lista = botones();
    if (!lista.isEmpty()) {
        y += kEntreLineas;
        qreal bx = x;
        for (const Zona z : lista) {
            // Measured in the font it is painted with: the reply button is semi-bold and would
            // come out too narrow in the plain one.
            const QFontMetricsF fb(z == Zona::responder ? fBotonPool(base) : fBotonComentario(base));
            const qreal a = std::ceil(fb.horizontalAdvance(titulo(z))) + kRelleno;
            d.botones.append({z, QRectF(bx, y, a, kAltoBoton)});
            bx += a + kEntreBotones;
        }
        y += kAltoBoton;
    }
    y += kMargen;
    d.tarjeta = QRectF(r.left(), r.top(), r.width(), y - r.top());
    // Rounded up so that a fractional message height does not lose its last pixel when the row
    // becomes a whole number.
    d.alto = std::ceil(y - r.top()) + kEntreTarjetas;
    return d;
}

int FilaComentario::alto(const QFont& base, int ancho) const
{
    // The 100 has no effect, since disponer does not read the height.
    return static_cast<int>(disponer(QRect(0, 0, ancho, 100), base).alto);
}

void FilaComentario::pintar(QPainter& p, const QRect& rect, const QPalette& paleta, const QFont& base, Zona encima,
                            Zona foco) const
{
    const Disposicion d = disponer(rect, base);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Attended: the whole card at 0.55, its box and buttons too.
    p.setOpacity(opacidad());
    // Whatever reaches past the card is cut here, such as a long line of details, which is drawn
    // without eliding.
    p.setClipRect(d.tarjeta.adjusted(-1, -1, 1, 1));
    QPainterPath forma;
    forma.addRoundedRect(d.tarjeta, 12, 12);
    QColor tinta = paleta.color(QPalette::WindowText);
    tinta.setAlphaF(0.06f);
    p.fillPath(forma, tinta);

    const QColor texto = paleta.color(QPalette::WindowText);
    const QColor sec = paleta.color(QPalette::PlaceholderText);
    // Members' words are drawn as text, never read as markup.
    p.setFont(fNombre(base));
    p.setPen(texto);
    p.drawText(d.nombre, Qt::AlignLeft | Qt::AlignVCenter, QFontMetricsF(fNombre(base)).elidedText(nombre(), Qt::ElideRight, d.nombre.width()));
    p.setFont(base);
    p.setPen(sec);
    // One line: what does not fit is cut at the card's edge.
    p.drawText(d.linea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, linea());
    p.setPen(texto);
    QTextLayout capa(textoMensaje(mensaje()), base);
    partirLineasAdm(capa, d.mensaje.width());
    capa.draw(&p, d.mensaje.topLeft());

    QList<QPair<Zona, QRectF>> cajas = d.botones;
    // "Copiar" has its own rectangle in the layout, and joins the others here only to be drawn in
    // the same way.
    cajas.prepend({Zona::copiar, d.copiar});
    for (const auto& [z, caja] : cajas) {
        const bool vivo = activo(z);
        QPainterPath borde;
        borde.addRoundedRect(caja.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        QColor fondo = z == Zona::responder ? colores::pool() : paleta.color(QPalette::Button);
        if (vivo && encima == z)
            fondo = fondo.lighter(115);
        p.fillPath(borde, fondo);
        if (z != Zona::responder) {
            p.setPen(QColor(sec.red(), sec.green(), sec.blue(), 100));
            p.drawPath(borde);
        }
        p.setFont(z == Zona::responder ? fBotonPool(base) : fBotonComentario(base));
        p.setPen(!vivo ? sec : z == Zona::responder ? QColor(Qt::black) : paleta.color(QPalette::ButtonText));
        p.drawText(caja, Qt::AlignCenter, titulo(z));
        if (z == foco) {
            p.setPen(QPen(paleta.color(QPalette::Highlight), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(caja.adjusted(-2, -2, 2, 2), 6, 6);
        }
    }
    p.restore();
}

// The buttons are tried before the card, because they lie on it. A point in the rectangle that
// hits no button counts as the card itself.
FilaComentario::Zona FilaComentario::zona(const QRect& rect, const QPoint& punto, const QFont& base) const
{
    if (!rect.contains(punto))
        return Zona::nada;
    const Disposicion d = disponer(rect, base);
    if (d.copiar.contains(punto))
        return Zona::copiar;
    for (const auto& [z, caja] : d.botones) {
        if (caja.contains(punto))
            return z;
    }
    return Zona::fila;
}

// A zone the card does not have at the moment gives the whole rectangle, so there is always
// something to bring into sight.
QRectF FilaComentario::rectDe(Zona zona, const QRect& rect, const QFont& base) const
{
    const Disposicion d = disponer(rect, base);
    if (zona == Zona::copiar)
        return d.copiar;
    for (const auto& [z, caja] : d.botones) {
        if (z == zona)
            return caja;
    }
    return QRectF(rect);
}

// Tests activo itself, so a disabled button does nothing whichever way it is reached. Callbacks
// may be unset and are tested one by one.
void FilaComentario::accion(Zona zona) const
{
    if (!m_acciones || !activo(zona))
        return;
    switch (zona) {
    case Zona::responder:
        if (m_acciones->responder)
            m_acciones->responder(m_c);
        break;
    case Zona::cuenta:
        if (const auto id = VistaAdmComentarios::autor(m_c); id && m_acciones->verCuenta)
            m_acciones->verCuenta(*id);
        break;
    case Zona::informe:
        if (m_acciones->verInforme)
            m_acciones->verInforme(adm::tx(m_c.value(claveFila("informe"))));
        break;
    case Zona::atendido:
        if (m_acciones->atendido)
            m_acciones->atendido(m_c);
        break;
    case Zona::copiar:
        QGuiApplication::clipboard()->setText(mensaje());
        break;
    default:
        break;
    }
}

void FilaComentario::llenarMenu(QMenu& menu) const
{
    // As the card's own "Copiar": the message goes whole to the clipboard.
    const QString m = mensaje();
    // The message is captured by value because the entry may be picked after this row object is
    // gone.
    menu.addAction(L("Copiar"), [m] { QGuiApplication::clipboard()->setText(m); });
}

void ModeloComentarios::setComentarios(const QList<QJsonObject>& cs)
{
    beginResetModel();
    m_cs = cs;
    endResetModel();
}

int ModeloComentarios::rowCount(const QModelIndex& padre) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return padre.isValid() ? 0 : static_cast<int>(m_cs.size());
}

QVariant ModeloComentarios::data(const QModelIndex& indice, int rol) const
{
    if (!indice.isValid() || indice.row() >= m_cs.size() || rol != Qt::DisplayRole)
        return {};
    return adm::tx(m_cs.at(indice.row()).value(claveFila("mensaje")));
}

DelegadoComentarios::DelegadoComentarios(ListaComentarios& lista) : QStyledItemDelegate(&lista), m_lista(lista) {}

void DelegadoComentarios::paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const
{
    const FilaComentario::Zona encima =
        indice == QModelIndex(m_lista.m_encima.indice) ? m_lista.m_encima.zona : FilaComentario::Zona::nada;
    // The focus ring needs both the list's keyboard focus and the matching row; elsewhere no zone
    // is marked.
    const FilaComentario::Zona foco = m_lista.hasFocus() && indice.row() == m_lista.m_foco.fila ? m_lista.m_foco.zona
                                                                                               : FilaComentario::Zona::nada;
    // Uses the list's own font and not the option's, because heights and hit tests are worked out
    // with the list's.
    m_lista.fila(indice.row()).pintar(*p, rectPintado(opcion.rect, opcion.widget), opcion.palette, m_lista.font(), encima, foco);
}

QSize DelegadoComentarios::sizeHint(const QStyleOptionViewItem&, const QModelIndex& indice) const
{
    return {m_lista.anchoFilas(), m_lista.altoDe(indice.row())};
}

ListaComentarios::ListaComentarios(FilaComentario::Acciones acciones, QWidget* parent)
    : ListaFilasAlTope(300, parent), m_acciones(std::move(acciones)), m_modelo(new ModeloComentarios(this))
{
    setObjectName(QStringLiteral("listaComentarios"));
    // Rows as tall as their message.
    setUniformItemSizes(false);
    setModel(m_modelo);
    setItemDelegate(new DelegadoComentarios(*this));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    ajustarAlto();
}

// If the focused row no longer exists, the focus goes to the last stop of the last card, or is
// dropped when the list is not focused: from row 4 to row 2 when only three comments remain. If
// the row exists but lost that button, as after a mark, the focus falls back to "Copiar".
void ListaComentarios::setComentarios(const QList<QJsonObject>& cs)
{
    // A fresh list: every mark sent before has had its reload.
    m_marcando.clear();
    m_encima = {};
    // Emptied by hand because altoDe notices only a new width or row count; a fresh list of the
    // same length would keep the old heights.
    m_altos.clear();
    m_modelo->setComentarios(cs);
    ajustarAlto();
    // The keyboard stays near where it was: on the same row when it is still there.
    if (m_foco.fila >= cuantos())
        m_foco = hasFocus() ? pasar({}, false) : Foco{};
    else if (m_foco.fila >= 0 && !fila(m_foco.fila).paradas().contains(m_foco.zona))
        m_foco.zona = FilaComentario::Zona::copiar;
}

// An index outside the list gives a card of an empty object with no actions, so callers need not
// test the range first.
FilaComentario ListaComentarios::fila(int fila) const
{
    const QList<QJsonObject>& cs = m_modelo->comentarios();
    if (fila < 0 || fila >= cs.size())
        return FilaComentario(QJsonObject());
    const QJsonObject& c = cs.at(fila);
    // Whether a mark is on its way is looked up by the comment's id. The row points at this list's
    // m_acciones, so it must not outlive the list.
    return FilaComentario(c, m_marcando.contains(adm::tx(c.value(claveFila("id")))), &m_acciones);
}

QRect ListaComentarios::rectDe(int f, FilaComentario::Zona zona) const
{
    // Rounded outwards, so the whole zone is covered.
    return fila(f).rectDe(zona, rectDeFila(m_modelo->index(f)), font()).toAlignedRect();
}

// Heights are measured on first request and kept, with -1 for a row not measured yet. They hold
// for one width: when the width or the number of rows differs from the last call, all are
// forgotten. A row outside the list has height 0.
int ListaComentarios::altoDe(int f) const
{
    const int ancho = anchoFilas();
    if (ancho != m_anchoAltos || m_altos.size() != static_cast<size_t>(m_modelo->rowCount())) {
        m_anchoAltos = ancho;
        m_altos.assign(static_cast<size_t>(m_modelo->rowCount()), -1);
    }
    if (f < 0 || f >= static_cast<int>(m_altos.size()))
        return 0;
    int& a = m_altos[static_cast<size_t>(f)];
    if (a < 0)
        a = fila(f).alto(font(), ancho);
    return a;
}

void ListaComentarios::mouseMoveEvent(QMouseEvent* evento)
{
    const QPoint pos = evento->position().toPoint();
    const QModelIndex idx = indexAt(pos);
    const FilaComentario::Zona z = idx.isValid() ? fila(idx.row()).zona(rectDeFila(idx), pos, font()) : FilaComentario::Zona::nada;
    m_encima.mover(*this, idx, z);
    // The hand shows only over a button that would react, so a mark already being sent gets the
    // plain arrow.
    const bool boton = idx.isValid() && z != FilaComentario::Zona::fila && z != FilaComentario::Zona::nada && fila(idx.row()).activo(z);
    viewport()->setCursor(boton ? Qt::PointingHandCursor : Qt::ArrowCursor);
    evento->accept();
}

void ListaComentarios::leaveEvent(QEvent* evento)
{
    m_encima.olvidar(*this);
    ListaFilas::leaveEvent(evento);
}

void ListaComentarios::mouseReleaseEvent(QMouseEvent* evento)
{
    // soltar gives a row and zone when the release counts as a click, and nothing otherwise.
    const std::optional<Clic> clic = soltar(evento);
    if (clic)
        hacer(clic->fila, clic->zona);
}

// Testing activo before recording the mark is what stops a second press: the next row built for
// this comment finds its id in m_marcando and is refused here.
void ListaComentarios::hacer(const FilaComentario& f, FilaComentario::Zona zona)
{
    if (!f.activo(zona))
        return;
    if (zona == FilaComentario::Zona::atendido) {
        // One mark per press: the reload brings a fresh list.
        m_marcando.insert(adm::tx(f.comentario().value(claveFila("id"))));
        viewport()->update();
    }
    // `f` took its marking flag when it was built, so the id inserted just above does not block
    // this first call.
    f.accion(zona);
}

// The stop after or before `desde`, crossing to the neighbouring card at either end. If card 0 has
// copiar, responder, cuenta and atendido, going forward from cuenta gives atendido, and then
// copiar of card 1. A start outside the list enters at the first stop going forward and at the
// last going back. An empty Foco means there is nowhere left to go.
ListaComentarios::Foco ListaComentarios::pasar(Foco desde, bool siguiente) const
{
    const int paso = siguiente ? 1 : -1;
    int f = desde.fila;
    if (f >= 0 && f < cuantos()) {
        const QList<FilaComentario::Zona> paradas = fila(f).paradas();
        const qsizetype i = paradas.indexOf(desde.zona) + paso;
        if (i >= 0 && i < paradas.size())
            return {f, paradas.at(i)};
        f += paso;
    } else {
        f = siguiente ? 0 : cuantos() - 1;
    }
    // Every card stops at least at "Copiar".
    if (f < 0 || f >= cuantos())
        return {};
    const QList<FilaComentario::Zona> paradas = fila(f).paradas();
    return {f, siguiente ? paradas.first() : paradas.last()};
}

// Moves the keyboard mark and repaints just the two rows involved. The old row is checked against
// the current count, as the list may have shrunk since; a negative new row only clears the mark.
void ListaComentarios::ponerFoco(Foco foco)
{
    const int antes = m_foco.fila;
    m_foco = foco;
    if (antes >= 0 && antes < cuantos())
        viewport()->update(rectDeFila(m_modelo->index(antes)));
    if (foco.fila < 0)
        return;
    viewport()->update(rectDeFila(m_modelo->index(foco.fila)));
    // The list never scrolls itself: the page around it brings the part into sight.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        auto* pagina = qobject_cast<QScrollArea*>(w);
        // Only a scroll area whose content holds this list can bring it into sight; others on the
        // way up are passed over.
        if (!pagina || !pagina->widget() || !pagina->widget()->isAncestorOf(this))
            continue;
        const QRect r = rectDe(foco.fila, foco.zona);
        const QPoint c = viewport()->mapTo(pagina->widget(), r.center());
        // Half the part plus 24 on each side of its centre keeps all of it visible with some air:
        // a button of 80 by 26 asks for margins of 64 and 37.
        pagina->ensureVisible(c.x(), c.y(), r.width() / 2 + 24, r.height() / 2 + 24);
        break;
    }
}

// Tab moves between the stops inside the list first, and returning true keeps the focus here. Past
// the last stop the mark is cleared and the base class moves on to the next widget.
bool ListaComentarios::focusNextPrevChild(bool siguiente)
{
    if (hasFocus()) {
        const Foco otro = pasar(m_foco, siguiente);
        if (otro.fila >= 0) {
            ponerFoco(otro);
            return true;
        }
    }
    ponerFoco({});
    return ListaFilasAlTope::focusNextPrevChild(siguiente);
}

// Focus gained in another way, such as by a click, marks no stop.
void ListaComentarios::focusInEvent(QFocusEvent* evento)
{
    ListaFilasAlTope::focusInEvent(evento);
    // Tab comes in at the first card's first stop, Shift+Tab at the last card's last.
    if (evento->reason() == Qt::TabFocusReason)
        ponerFoco(pasar({}, true));
    else if (evento->reason() == Qt::BacktabFocusReason)
        ponerFoco(pasar({}, false));
}

void ListaComentarios::focusOutEvent(QFocusEvent* evento)
{
    ListaFilasAlTope::focusOutEvent(evento);
    ponerFoco({});
}

void ListaComentarios::keyPressEvent(QKeyEvent* evento)
{
    const bool pulsa = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter || evento->key() == Qt::Key_Space;
    // The keypad modifier is let through because the numeric pad's Enter carries it; with Ctrl,
    // Shift or Alt the key goes to the base class.
    if (pulsa && m_foco.fila >= 0 && m_foco.fila < cuantos() && !(evento->modifiers() & ~Qt::KeypadModifier)) {
        evento->accept();
        hacer(fila(m_foco.fila), m_foco.zona);
        return;
    }
    ListaFilasAlTope::keyPressEvent(evento);
}

void ListaComentarios::contextMenuEvent(QContextMenuEvent* evento)
{
    menuDeFila(evento);
}
