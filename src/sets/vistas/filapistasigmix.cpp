/*
 * Lists library tracks and turns mouse gestures into actions on them. The model keeps the tracks
 * and the chosen path, the delegate paints each row straight from the model's tracks, and the view
 * sorts presses, moves and releases into choosing, dragging, playing or opening a menu. Choosing
 * stores the path in the model, which makes the rows repaint, then tells the signal's listeners
 * and the program's selection. The hovered row is held by both view and delegate and has to change
 * in both together. Playing, from a double click or from the menu, ends in the same static
 * function.
 */
#include "sets/vistas/filapistasigmix.h"

#include "app/avisos.h"
#include "app/idioma.h"
#include "app/seleccion.h"
#include "base/programa.h"
#include "catalogue/descargas.h"
#include "console/vistas/pastillakey.h"
#include "platform/escritorio.h"
#include "player/reproductor.h"
#include "player/tiempo.h"
#include "sets/mezcla.h"
#include "sets/missets.h"
#include "sets/vistas/barrasenergia.h"
#include "sets/vistas/dialogossets.h"
#include "tracks/vistapreviaarrastre.h"
#include "ui/colores.h"
#include "ui/gestos.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "ui/textomenu.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace {
constexpr int kLadosPista = 12;
constexpr int kArribaAbajoPista = 7;
constexpr int kHuecoTitulo = 6;
// Passed through letras::pixeles before use, unlike the plain pixel values above.
constexpr qreal kMarca = 11;

QFont letraTitulo(const QFont& base)
{
    return letras::conPuntos(base, 13, QFont::DemiBold);
}

QFont letraChica(const QFont& base)
{
    return letras::conPuntos(base, 11.5);
}

} // namespace

// --- MenuPistaSigmix ------------------------------------------------------------------------------

void MenuPistaSigmix::tocar(const PistaVDJ& p, const QList<PistaVDJ>& lista, const ModelosSets& m)
{
    if (!m.rep)
        return;
    // The player takes Tema values, so the whole list is converted, in order, and the starting
    // track is passed beside it.
    QList<Tema> temas;
    temas.reserve(lista.size());
    for (const PistaVDJ& q : lista)
        temas << q.tema();
    m.rep->tocar(p.tema(), temas, false, false, std::nullopt);
}

// The count that anadir returns picks the notice: 0 says the track was already there, 1 says it
// was added. Without avisos the track is still added, silently.
void MenuPistaSigmix::anadirA(const PistaVDJ& p, const QString& id, const QString& nombre, const ModelosSets& m)
{
    if (!m.sets)
        return;
    const int n = m.sets->anadir({p}, id);
    if (m.avisos)
        m.avisos->setNota(n < 1 ? L("Ya estaba en «%@».", nombre) : L("Añadida a «%@».", nombre));
}

QString MenuPistaSigmix::copiado(const PistaVDJ& p)
{
    return p.artista + QStringLiteral(" - ") + p.titulo;
}

// Each handler captures copies of what it needs, because it runs after this function has returned.
// The menu is the context object of the connections, so they end with it.
void MenuPistaSigmix::llenar(QMenu& menu, const PistaVDJ& p, const QList<PistaVDJ>& lista, const ModelosSets& m,
                             QWidget* padre)
{
    QObject::connect(menu.addAction(L("Escuchar")), &QAction::triggered, &menu, [p, lista, m] { tocar(p, lista, m); });
    QMenu* anadir = menu.addMenu(L("Añadir a un set"));
    anadir->setObjectName(QStringLiteral("anadirASet"));
    // Without a store the list is empty and the submenu offers just the new set.
    const QList<SetSigmix> sets = m.sets ? m.sets->lista() : QList<SetSigmix>();
    // The label goes through textoPlano::menu, while the handler keeps the unchanged name for the
    // notice.
    for (const SetSigmix& s : sets) {
        QObject::connect(anadir->addAction(textoPlano::menu(s.nombre)), &QAction::triggered, &menu,
                         [p, m, id = s.id, nombre = s.nombre] { anadirA(p, id, nombre, m); });
    }
    if (!sets.isEmpty())
        anadir->addSeparator();
    // The parent may be destroyed before the action runs; the QPointer then yields null instead of
    // a dangling pointer.
    QPointer<QWidget> donde = padre;
    QObject::connect(anadir->addAction(L("Set nuevo con este tema…")), &QAction::triggered, &menu,
                     [p, m, donde] { sets::nuevoSet({p}, m, donde); });
    menu.addSeparator();
    QObject::connect(menu.addAction(L("Mostrar en la carpeta")), &QAction::triggered, &menu,
                     [ruta = p.ruta] { plataforma::Escritorio::actual().revelar(ruta); });
    QObject::connect(menu.addAction(L("Copiar «Artista - Título»")), &QAction::triggered, &menu, [p] {
        QClipboard* portapapeles = QGuiApplication::clipboard();
        portapapeles->clear();
        portapapeles->setText(copiado(p));
    });
}

// --- ModeloPistasSigmix ---------------------------------------------------------------------------

int ModeloPistasSigmix::rowCount(const QModelIndex& padre) const
{
    // A flat list: a valid parent is itself a row, and rows have no children.
    return padre.isValid() ? 0 : static_cast<int>(m_pistas.size());
}

// Serves the title to display and accessibility roles only. The delegate doesn't read it: it takes
// the whole track from pista().
QVariant ModeloPistasSigmix::data(const QModelIndex& indice, int rol) const
{
    if (!indice.isValid() || indice.row() >= m_pistas.size())
        return {};
    const PistaVDJ& p = m_pistas.at(indice.row());
    if (rol == Qt::DisplayRole || rol == Qt::AccessibleTextRole)
        return Mezcla::limpio(p.titulo);
    return {};
}

// Whether the genre column shows depends on the entire list, and a change there moves the columns
// of every row. So the same three paths still reset the model if one of them gains the first
// genre.
void ModeloPistasSigmix::poner(QList<PistaVDJ> pistas)
{
    const bool conGenero =
        std::any_of(pistas.cbegin(), pistas.cend(), [](const PistaVDJ& p) { return !p.genero.isEmpty(); });
    // Sizes are compared first because this form of std::equal reads as many elements from the
    // second list as the first one has.
    const bool mismas = pistas.size() == m_pistas.size()
        && std::equal(pistas.cbegin(), pistas.cend(), m_pistas.cbegin(),
                      [](const PistaVDJ& a, const PistaVDJ& b) { return a.ruta == b.ruta; });
    if (mismas && conGenero == m_conGenero) {
        m_pistas = std::move(pistas);
        // An empty list has no first or last index to report.
        if (!m_pistas.isEmpty())
            Q_EMIT dataChanged(index(0), index(static_cast<int>(m_pistas.size()) - 1));
        return;
    }
    // Tracks and column flag change inside one reset, so no view can paint the new rows with the
    // old columns.
    beginResetModel();
    m_pistas = std::move(pistas);
    m_conGenero = conGenero;
    endResetModel();
}

// The choice is a path, not a row number, so it outlives a new list or a new order. The whole
// range is reported, which covers the old and the new row without searching for either.
void ModeloPistasSigmix::setElegida(const QString& ruta)
{
    if (ruta == m_elegida)
        return;
    m_elegida = ruta;
    if (!m_pistas.isEmpty())
        Q_EMIT dataChanged(index(0), index(static_cast<int>(m_pistas.size()) - 1));
}

// --- FilaPistaSigmix ------------------------------------------------------------------------------

FilaPistaSigmix::FilaPistaSigmix(const ModelosSets& m, QObject* parent)
    : QStyledItemDelegate(parent), m_m(m), m_barras(std::make_unique<BarrasEnergia>(0, 13)),
      m_key(std::make_unique<PastillaKey>(QString(), false))
{
    // Neither widget is ever placed in a window: paint() fills them with a row's values and has
    // them draw through pintar.
    m_barras->setAttribute(Qt::WA_DontShowOnScreen);
    m_key->setAttribute(Qt::WA_DontShowOnScreen);
}

// Defined here because the header only forward declares BarrasEnergia and PastillaKey, and
// unique_ptr needs the complete types to delete them.
FilaPistaSigmix::~FilaPistaSigmix() = default;

// The tallest of three contents plus the padding above and below. With a title 16 high and
// pixeles(13) giving 13, the floor of 18 wins and the row is 14 + 18 = 32.
int FilaPistaSigmix::alto()
{
    const QFont base = QApplication::font();
    return kArribaAbajoPista * 2 + std::max({QFontMetrics(letraTitulo(base)).height(), letras::pixeles(13) + 2, 18});
}

QString FilaPistaSigmix::textoBpm(double bpm)
{
    return bpm > 0 ? QString::number(Mezcla::redondear(bpm)) : QString();
}

// Compares by clave. No player, nothing loaded or another track all give null. The results are
// string literals, so callers may keep the pointer.
const char* FilaPistaSigmix::marca(const PistaVDJ& p, const ModelosSets& m)
{
    if (!m.rep || !m.rep->actual() || m.rep->actual()->clave() != p.tema().clave())
        return nullptr;
    return m.rep->sonando() ? "speaker.wave.2.fill" : "pause.fill";
}

// The same for every row, which setUniformItemSizes in the list relies on.
QSize FilaPistaSigmix::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return {200, alto()};
}

void FilaPistaSigmix::paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const
{
    // A model of another type, or a row past the end, paints nothing. Both leave before save(), so
    // the restore() at the end always has its pair.
    const auto* modelo = qobject_cast<const ModeloPistasSigmix*>(indice.model());
    if (!modelo || indice.row() >= modelo->pistas().size())
        return;
    const PistaVDJ& pista = modelo->pista(indice.row());
    const QRect r = opcion.rect;
    const QWidget* vista = opcion.widget;
    const qreal escala = vista ? vista->devicePixelRatioF() : 1.0;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);

    QColor fondo = Qt::transparent;
    // Being chosen wins over being hovered. The empty test keeps tracks without a path from
    // matching when nothing is chosen.
    if (!modelo->elegida().isEmpty() && pista.ruta == modelo->elegida()) {
        fondo = Sigmix::verde();
        fondo.setAlphaF(0.13f);
    } else if (indice == QModelIndex(m_encima)) {
        fondo = QColor(255, 255, 255, 10);
    }
    if (fondo.alpha() > 0) {
        p->setPen(Qt::NoPen);
        p->setBrush(fondo);
        // One pixel shorter than the row, leaving the bottom line to the separator drawn next.
        p->drawRoundedRect(QRectF(r).adjusted(0, 0, 0, -1), 7, 7);
    }
    p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), QColor(255, 255, 255, 10));

    namespace c = columnasSigmix;
    const QFont base = vista ? vista->font() : QApplication::font();
    const QRect zona = r.adjusted(kLadosPista, kArribaAbajoPista, -kLadosPista, -kArribaAbajoPista);
    // QRect::right() is the last pixel inside, so one more gives the edge from which widths are
    // subtracted.
    int derecha = zona.right() + 1;
    // Takes a column off the right edge, returns its left side and leaves the gap for the next
    // one. In a row 600 wide starting at 0 the edge is 588: time gets x = 538 and the edge moves
    // to 526, then energy gets x = 422.
    const auto columna = [&derecha](int ancho) {
        derecha -= ancho;
        const int x = derecha;
        derecha -= c::hueco;
        return x;
    };
    const QColor gris = Sigmix::gris();
    const QColor texto = vista ? vista->palette().color(QPalette::Text) : QColor(Qt::white);

    // Right to left: time, energy, key, tempo, genre; the title takes what is left.
    const int xTiempo = columna(c::tiempo);
    // A missing value skips the drawing but not the call to columna, so the other columns stay in
    // place from row to row. The calls must keep this order.
    if (pista.duracion > 0) {
        QFont f = letraChica(base);
        f.setStyleHint(QFont::Monospace);
        p->setFont(f);
        p->setPen(gris);
        p->drawText(QRect(xTiempo, zona.top(), c::tiempo, zona.height()), Qt::AlignRight | Qt::AlignVCenter,
                    mmss(pista.duracion));
    }
    const int xEnergia = columna(c::energia);
    // One widget serves all rows, so font, palette and value are set again before it is measured
    // and drawn.
    m_barras->setFont(base);
    m_barras->setPalette(vista ? vista->palette() : QApplication::palette());
    m_barras->setE(pista.energia);
    const QSize barras = m_barras->sizeHint();
    m_barras->pintar(*p, QRectF(xEnergia, zona.center().y() - barras.height() / 2.0, barras.width(), barras.height()));
    const int xKey = columna(c::key);
    if (!pista.tono.isEmpty()) {
        m_key->setFont(base);
        m_key->setKey(pista.tono);
        const QSize key = m_key->sizeHint();
        m_key->pintar(*p, QRectF(xKey, zona.center().y() - key.height() / 2.0, key.width(), key.height()));
    }
    const int xBpm = columna(c::bpm);
    if (pista.bpm > 0) {
        QFont f = letras::conPuntos(base, 13, QFont::Bold);
        f.setStyleHint(QFont::Monospace);
        p->setFont(f);
        p->setPen(texto);
        p->drawText(QRect(xBpm, zona.top(), c::bpm, zona.height()), Qt::AlignRight | Qt::AlignVCenter,
                    textoBpm(pista.bpm));
    }
    // Decided for the list, not for the row: when no track has a genre, every title gains 132
    // pixels, the column's 120 and its gap of 12.
    if (modelo->conGenero()) {
        const int xGenero = columna(c::genero);
        p->setFont(letraChica(base));
        p->setPen(gris);
        p->drawText(QRect(xGenero, zona.top(), c::genero, zona.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    p->fontMetrics().elidedText(pista.genero, Qt::ElideRight, c::genero));
    }

    // The title cell; what comes from the library is drawn as plain text.
    int x = zona.left();
    // Gives back the gap taken by the last column, so fin is that column's left edge: 176 in the
    // 600 wide row with genre, 308 without.
    const int fin = derecha + c::hueco;
    const char* simbolo = marca(pista, m_m);
    if (simbolo) {
        const int lado = letras::pixeles(kMarca);
        p->drawPixmap(QPoint(x, zona.center().y() - lado / 2), iconos::pixmap(simbolo, lado, Sigmix::verde(), escala));
        x += lado + kHuecoTitulo;
    }
    // The film mark's room is set aside first, so a long title is cut instead of pushing the mark
    // out.
    const int anchoFilm = pista.video ? letras::pixeles(kMarca) + kHuecoTitulo : 0;
    p->setFont(letraTitulo(base));
    p->setPen(simbolo ? Sigmix::verde() : texto);
    const QString titulo = Mezcla::limpio(pista.titulo);
    const int libre = std::max(0, fin - x - anchoFilm);
    // Rounding up and adding 2 keeps a title that fits from being elided over a fraction of a
    // pixel. An advance of 140.3 gives 143, unless libre is smaller.
    const int anchoTitulo = std::min(qCeil(QFontMetricsF(p->font()).horizontalAdvance(titulo)) + 2, libre);
    p->drawText(QRect(x, zona.top(), anchoTitulo, zona.height()), Qt::AlignLeft | Qt::AlignVCenter,
                p->fontMetrics().elidedText(titulo, Qt::ElideRight, anchoTitulo));
    x += anchoTitulo + kHuecoTitulo;
    // The artist gets only what the title leaves. With no marks, that title of 143 starting at 12
    // moves x to 161, so with fin at 176 the artist has 15 pixels; a title that fills the cell
    // leaves none.
    if (!pista.artista.isEmpty() && x < fin - anchoFilm) {
        p->setFont(letraChica(base));
        p->setPen(gris);
        const QString artista = QStringLiteral("— ") + pista.artista;
        const int ancho = std::min(qCeil(QFontMetricsF(p->font()).horizontalAdvance(artista)) + 2, fin - anchoFilm - x);
        p->drawText(QRect(x, zona.top(), ancho, zona.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    p->fontMetrics().elidedText(artista, Qt::ElideRight, ancho));
        x += ancho + kHuecoTitulo;
    }
    // The mark follows the text instead of standing at the right edge. When the text fills the
    // cell, x is fin minus lado and the mark ends exactly at fin.
    if (pista.video) {
        const int lado = letras::pixeles(kMarca);
        p->drawPixmap(QPoint(x, zona.center().y() - lado / 2), iconos::pixmap("film", lado, gris, escala));
    }
    p->restore();
}

// --- ListaPistasSigmix ----------------------------------------------------------------------------

ListaPistasSigmix::ListaPistasSigmix(const ModelosSets& m, QWidget* parent)
    : QListView(parent), m_m(m), m_modelo(new ModeloPistasSigmix(this)), m_fila(new FilaPistaSigmix(m, this))
{
    setObjectName(QStringLiteral("listaPistas"));
    setModel(m_modelo);
    setItemDelegate(m_fila);
    setUniformItemSizes(true);
    // Hovering needs moves with no button held, which Qt sends only with tracking on.
    setMouseTracking(true);
    // The chosen row lives in the model as a path; Qt's own selection would be a second, competing
    // one.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    // The playing mark is read from the player while painting. The model doesn't change with it,
    // so the viewport has to be told to repaint.
    if (m_m.rep) {
        connect(m_m.rep, &Reproductor::actualChanged, viewport(), qOverload<>(&QWidget::update));
        connect(m_m.rep, &Reproductor::sonandoChanged, viewport(), qOverload<>(&QWidget::update));
    }
}

void ListaPistasSigmix::elegir(int fila)
{
    if (fila < 0 || fila >= m_modelo->pistas().size())
        return;
    // A copy, because p is used again after the signal, and a listener may have replaced the
    // model's list by then.
    const PistaVDJ p = m_modelo->pista(fila);
    m_modelo->setElegida(p.ruta);
    Q_EMIT elegida(p);
    // The program's keys (like, space) act on the track chosen here.
    if (Seleccion* seleccion = Programa::buscar<Seleccion>())
        seleccion->setTema(p.tema());
}

void ListaPistasSigmix::tocar(int fila) const
{
    if (fila < 0 || fila >= m_modelo->pistas().size())
        return;
    MenuPistaSigmix::tocar(m_modelo->pista(fila), m_modelo->pistas(), m_m);
}

void ListaPistasSigmix::llenarMenu(QMenu& menu, int fila)
{
    if (fila < 0 || fila >= m_modelo->pistas().size())
        return;
    MenuPistaSigmix::llenar(menu, m_modelo->pista(fila), m_modelo->pistas(), m_m, this);
}

// The old row's rectangle is invalidated before m_encima changes, then the new one's, so just two
// rows repaint. An invalid index clears the hover.
void ListaPistasSigmix::ponerEncima(const QModelIndex& indice)
{
    if (indice == QModelIndex(m_encima))
        return;
    if (m_encima.isValid())
        viewport()->update(visualRect(m_encima));
    m_encima = indice;
    m_fila->setEncima(m_encima);
    if (indice.isValid())
        viewport()->update(visualRect(indice));
}

// A press only notes where it began; the release or a long enough move decides between click and
// drag. The base class isn't called, so its own selection and dragging never start.
void ListaPistasSigmix::mousePressEvent(QMouseEvent* evento)
{
    evento->accept();
    m_inicio.reset();
    m_pulsada = QPersistentModelIndex();
    if (evento->button() != Qt::LeftButton)
        return;
    const QModelIndex idx = indexAt(evento->position().toPoint());
    if (!idx.isValid())
        return;
    m_inicio = evento->position().toPoint();
    // Persistent, so a model reset between press and release makes it invalid and the release
    // chooses nothing.
    m_pulsada = idx;
}

void ListaPistasSigmix::mouseMoveEvent(QMouseEvent* evento)
{
    ponerEncima(indexAt(evento->position().toPoint()));
    // With a start distance of 10, moving 6 across and 4 down adds up to 10 and starts the drag; 5
    // and 4 doesn't.
    if (!m_inicio || !m_pulsada.isValid() || !(evento->buttons() & Qt::LeftButton)
        || (evento->position().toPoint() - *m_inicio).manhattanLength() < QApplication::startDragDistance())
        return;
    const int fila = m_pulsada.row();
    // Cleared before the drag starts, so that later moves don't start another and the release
    // doesn't count as a click.
    m_inicio.reset();
    m_pulsada = QPersistentModelIndex();
    if (!m_m.dl || fila >= m_modelo->pistas().size())
        return;
    const Tema tema = m_modelo->pista(fila).tema();
    if (QMimeData* datos = m_m.dl->arrastrar(tema)) {
        const QPixmap imagen = VistaPreviaArrastre::imagen(tema, 1, devicePixelRatioF());
        Gestos::actual().arrastrar(this, datos, imagen, QPoint(20, 20));
    }
}

void ListaPistasSigmix::mouseReleaseEvent(QMouseEvent* evento)
{
    evento->accept();
    // Worked out before the state is cleared below, which happens on every release whatever the
    // button.
    const bool clic = m_inicio.has_value() && m_pulsada.isValid() && evento->button() == Qt::LeftButton && !m_doble;
    const QModelIndex pulsada = m_pulsada;
    m_inicio.reset();
    m_pulsada = QPersistentModelIndex();
    m_doble = false;
    // Pressing on one row and releasing on another chooses nothing.
    if (clic && indexAt(evento->position().toPoint()) == pulsada)
        elegir(pulsada.row());
}

// Qt sends press, release, double click, release. The first release has already chosen the row;
// this one plays it.
void ListaPistasSigmix::mouseDoubleClickEvent(QMouseEvent* evento)
{
    evento->accept();
    if (evento->button() != Qt::LeftButton)
        return;
    const QModelIndex idx = indexAt(evento->position().toPoint());
    if (!idx.isValid())
        return;
    // The release that ends a double click chooses nothing more.
    m_doble = true;
    m_inicio.reset();
    tocar(idx.row());
}

void ListaPistasSigmix::contextMenuEvent(QContextMenuEvent* evento)
{
    const QModelIndex idx = indexAt(evento->pos());
    if (!idx.isValid())
        return;
    QMenu menu(this);
    llenarMenu(menu, idx.row());
    Gestos::actual().mostrarMenu(menu, evento->globalPos());
}

// No move arrives once the pointer is outside, so the hover has to be cleared here.
void ListaPistasSigmix::leaveEvent(QEvent* evento)
{
    QListView::leaveEvent(evento);
    ponerEncima(QModelIndex());
}
