/*
 * Implements the central list pane: a tree view that turns mouse input into actions on tracks, and
 * the widget around it with search field, filter, count, reference strip and empty state. The view
 * finds the row and part under the pointer through its delegate, remembers them on press and acts
 * on release, unless the movement became a drag. The pane holds the current node; signals from the
 * shared models lead either to refrescar(), which redraws its state from the list, or to
 * recargar(), which asks the list to load the node again with the search text.
 */
#include "companion/navegador/vistas/listacentro.h"

#include "app/claves.h"
#include "app/estadovecinos.h"
#include "app/idioma.h"
#include "app/preferencias.h"
#include "app/producto.h"
#include "catalogue/descargas.h"
#include "companion/navegador/filacentro.h"
#include "companion/navegador/listacompa.h"
#include "companion/navegador/reglascentro.h"
#include "companion/navegador/vistas/franjacompat.h"
#include "console/arrastrecompa.h"
#include "home/cola.h"
#include "player/medio.h"
#include "player/preescucha.h"
#include "player/vistas/menuvdj.h"
#include "playlists/misplaylists.h"
#include "tracks/barrapreescucha.h"
#include "tracks/botonpre.h"
#include "tracks/vecinosfila.h"
#include "tracks/vistapreviaarrastre.h"
#include "ui/avisosinred.h"
#include "ui/colores.h"
#include "ui/gestos.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "ui/textoplano.h"
#include "vdj/bridge/colavdj.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vistas/botontodocola.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <cmath>

namespace {

using Zona = DelegadoCentro::Zona;

// The column titles over the rows, in the rows' own cells.
class EncabezadoCentro final : public QWidget
{
public:
    EncabezadoCentro(QTreeView& vista, QWidget* parent) : QWidget(parent), m_vista(vista)
    {
        setFixedHeight(24);
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(255, 255, 255, 9));
        // As wide as the rows, which stop at the scroll bar.
        const QRect fila(0, 0, m_vista.viewport()->width(), height());
        const DelegadoCentro::Columnas c = DelegadoCentro::columnas(fila, false);
        QFont f = letras::conPuntos(font(), 10.5, QFont::Bold);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
        f.setCapitalization(QFont::AllUppercase);
        p.setFont(f);
        p.setPen(DelegadoCentro::secundario(palette()));
        // Play, like and actions get no heading. The title's heading is widened to the left by the
        // like cell and an 8-point gap, so it starts over the like column.
        const std::pair<QRect, std::pair<QString, Qt::Alignment>> celdas[] = {
            {c.pre, {QStringLiteral("🎧"), Qt::AlignCenter}},
            {c.titulo.adjusted(-c.gusta.width() - 8, 0, 0, 0), {L("Título"), Qt::AlignLeft}},
            {c.artista, {L("Artista"), Qt::AlignLeft}},
            {c.bpm, {L("BPM"), Qt::AlignRight}},
            {c.key, {L("Key"), Qt::AlignLeft}},
            {c.tiempo, {L("Tiempo"), Qt::AlignRight}},
            {c.origen, {L("Origen"), Qt::AlignLeft}},
        };
        // A column that gave way has no title either; a title longer than its cell is cut short
        // rather than drawn over its neighbour.
        for (const auto& [celda, texto] : celdas) {
            if (celda.width() > 0)
                p.drawText(celda, texto.second | Qt::AlignVCenter,
                           p.fontMetrics().elidedText(texto.first, Qt::ElideRight, celda.width()));
        }
    }

private:
    QTreeView& m_vista;
};

QLabel* etiqueta(const QString& texto, qreal puntos, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setTextFormat(Qt::PlainText);
    l->setFont(letras::conPuntos(l->font(), puntos));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, DelegadoCentro::secundario(pal));
    l->setPalette(pal);
    return l;
}

} // namespace

ModelosCentro ModelosCentro::delPrograma()
{
    // The values go in by position, so a change in the order of ModelosCentro's members has to be
    // followed here.
    return {&ListaCompa::shared(),      &Preferencias::shared(),
            &Cola::shared(),            &MisPlaylists::shared(),
            &ColaVDJ::shared(),         &FabricaMedios::delPrograma(),
            ModelosFila::delPrograma(), HaciaVDJ::Modelos::delPrograma(),
            &ArrastreCompa::shared(),   Producto::esOstrial()};
}

// --- The rows ----------------------------------------------------------------------------------

VistaCentro::VistaCentro(const ModelosCentro& m, ModeloCentro& modelo, QWidget* parent)
    : QTreeView(parent), m_m(m), m_modelo(modelo), m_delegado(m), m_giro(new QTimer(this))
{
    setModel(&m_modelo);
    // The view does not take ownership of the delegate; it is a member, so it lives as long as the
    // view.
    setItemDelegate(&m_delegado);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    // The tree's own indentation is off because the delegate indents version rows itself; with
    // both, their later columns would no longer line up with the song's.
    setIndentation(0);
    // Song rows are 32 high and version rows 28; uniform heights would give them all the height of
    // the first.
    setUniformRowHeights(false);
    // This blocks expansion by the user's input on the tree itself; alternar() still opens and
    // closes rows through setExpanded().
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setAnimated(false);
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::ClickFocus);
    viewport()->setAttribute(Qt::WA_Hover);
    viewport()->setAutoFillBackground(false);

    QWidget* vp = viewport();
    // With the viewport as context the connections end with it, and several update() calls before
    // the next paint are merged into one repaint.
    const auto todo = [vp] { vp->update(); };
    if (ListaCompa* lc = m_m.lc) {
        for (const auto senal : {&ListaCompa::marcadasChanged, &ListaCompa::seleccionChanged, &ListaCompa::sugeridoChanged,
                                 &ListaCompa::compatChanged, &ListaCompa::compatEnergiaChanged})
            connect(lc, senal, vp, todo);
    }
    const ModelosFila& f = m_m.fila;
    if (f.dl) {
        // A progress tick repaints the lines of its track only.
        connect(f.dl, &Descargas::progreso, this, [this](const QString& clave) {
            // Positions in lista() are used as top-level row numbers, so the two must stay in the
            // same order. The loop goes on after a match because the same track may stand in more
            // than one row.
            for (int i = 0; i < m_modelo.lista().size(); ++i) {
                if (m_modelo.lista().at(i).clave() == clave)
                    viewport()->update(visualRect(m_modelo.index(i, 0)));
            }
        });
        connect(f.dl, &Descargas::enCursoChanged, vp, todo);
        connect(f.dl, &Descargas::hechasChanged, vp, todo);
    }
    if (f.pre) {
        connect(f.pre, &PreEscucha::temaChanged, this, [this, vp] {
            vp->update();
            actualizarGiro();
        });
        connect(f.pre, &PreEscucha::cargandoChanged, this, [this, vp] {
            vp->update();
            actualizarGiro();
        });
    }
    if (f.red)
        connect(f.red, &Red::conectadaChanged, vp, todo);
    if (f.vecinos)
        connect(f.vecinos, &VecinosFila::cambiaron, vp, todo);
    if (PuenteVDJ* p = m_m.hacia.p) {
        // Only states that change more than positions and levels: the title of a track on a deck.
        connect(p, &PuenteVDJ::cambiado, vp, todo);
        connect(p, &PuenteVDJ::conectadoChanged, vp, todo);
    }
    m_giro->setInterval(50);
    connect(m_giro, &QTimer::timeout, this, [this] {
        // Each tick adds a twelfth of a turn, so 12 ticks of 50 ms make a full turn in 0.6
        // seconds; fmod brings the value back below 1.
        m_delegado.giro = std::fmod(m_delegado.giro + 1.0 / 12, 1.0);
        viewport()->update();
    });
}

void VistaCentro::actualizarGiro()
{
    // The timer runs just while a pre-listen is loading, as each tick repaints the whole viewport.
    // A running timer is left alone, because start() would begin its interval again.
    const bool girar = m_m.fila.pre && m_m.fila.pre->cargando();
    if (girar && !m_giro->isActive())
        m_giro->start();
    else if (!girar)
        m_giro->stop();
}

QRect VistaCentro::rectDe(const QModelIndex& index) const
{
    // Widened to the full viewport, so that hit tests, tooltips and the header work out the
    // columns from the same width.
    QRect r = visualRect(index);
    r.setLeft(0);
    r.setWidth(viewport()->width());
    return r;
}

DelegadoCentro::Zona VistaCentro::zonaEn(const QPoint& punto) const
{
    // Below the last row the index is invalid and the answer is nada.
    const QModelIndex i = indexAt(punto);
    return i.isValid() ? m_delegado.zona(i, rectDe(i), punto, font()) : Zona::nada;
}

void VistaCentro::alternar(const QModelIndex& cancion)
{
    // Version rows and songs without versions have nothing to open, so they are ignored.
    if (!cancion.isValid() || cancion.parent().isValid() || !m_modelo.hasChildren(cancion))
        return;
    setExpanded(cancion, !isExpanded(cancion));
}

void VistaCentro::mousePressEvent(QMouseEvent* e)
{
    // The old press is cleared before the button is checked, so a right press or one on empty
    // space leaves nothing for the release to act on. The base handler is not called, which keeps
    // the tree's own press handling out.
    m_inicio.reset();
    m_pulsada = QPersistentModelIndex();
    m_zonaPulsada = Zona::nada;
    e->accept();
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint pos = e->position().toPoint();
    const QModelIndex i = indexAt(pos);
    if (!i.isValid())
        return;
    m_inicio = pos;
    // Kept as a persistent index because the model may change while the button is down: it follows
    // its row, and turns invalid if the row goes away.
    m_pulsada = i;
    m_zonaPulsada = m_delegado.zona(i, rectDe(i), pos, font());
}

void VistaCentro::tocar(const QModelIndex& i, Qt::KeyboardModifiers modificadores)
{
    if (!m_m.lc)
        return;
    // A valid parent marks a version row; this branch returns before the focus change and the
    // signal below.
    if (i.parent().isValid()) {
        // A version becomes the selection; the keyboard stays where it was.
        if (const std::optional<Tema> t = m_modelo.version(i))
            m_m.lc->elegirVersion(*t);
        return;
    }
    if (const FilaDato* f = m_modelo.fila(i)) {
        // The modifiers go along so that the list can tell a plain click from one that marks
        // several rows.
        m_m.lc->tocarFila(*f, modificadores);
        setFocus(Qt::MouseFocusReason);
        Q_EMIT filaTocada();
    }
}

void VistaCentro::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    const QModelIndex i = indexAt(pos);
    // Qt sends the second press of a quick pair here instead of to mousePressEvent(). Outside the
    // row's body it is handed on as a normal press, so two quick clicks on a button act twice.
    if (e->button() != Qt::LeftButton || !i.isValid() || m_delegado.zona(i, rectDe(i), pos, font()) != Zona::fila) {
        // The row's buttons take a second quick click as another click.
        mousePressEvent(e);
        return;
    }
    // With no start point, the release that follows a double click does nothing more; the first
    // click has already chosen the row.
    m_inicio.reset();
    e->accept();
    // A version plays itself; a song its preferred clean edit or its main track.
    std::optional<Tema> t;
    if (i.parent().isValid())
        t = m_modelo.version(i);
    else if (const FilaDato* f = m_modelo.fila(i))
        t = FilaCentro::alDobleClic(*f);
    if (t)
        HaciaVDJ::tocar(*t, m_modelo.lista(), m_m.hacia);
}

void VistaCentro::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    // The start point is missing after a press with another button, after a double click on the
    // row's body and once a drag has begun, so none of these ends as a click.
    if (!m_inicio || !m_pulsada.isValid() || e->button() != Qt::LeftButton)
        return;
    m_inicio.reset();
    const QPoint pos = e->position().toPoint();
    const QModelIndex i = indexAt(pos);
    // Press and release must fall on the same part of the same row: pressing the like button and
    // letting go over the title cancels the click.
    if (i != QModelIndex(m_pulsada) || m_delegado.zona(i, rectDe(i), pos, font()) != m_zonaPulsada)
        return;
    // The row is chosen on release, so that pressing on one of several marked rows can drag them all.
    if (m_zonaPulsada == Zona::fila)
        tocar(i, e->modifiers());
    else
        pulsar(i, m_zonaPulsada);
}

void VistaCentro::pulsar(const QModelIndex& i, Zona zona)
{
    const std::optional<Tema> t = DelegadoCentro::temaDe(i);
    // The part's rectangle is computed in viewport coordinates and moved to screen coordinates,
    // which is the form the row buttons are given.
    const QRect local = m_delegado.rectDe(i, rectDe(i), zona, font());
    const QRect donde(viewport()->mapToGlobal(local.topLeft()), local.size());
    // Picks one of the row buttons through a pointer to member. The result can be null, so each
    // case tests it before use.
    const auto boton = [this](Vecino<BotonFila> VecinosFila::*cual) { return m_m.fila.de(cual); };
    switch (zona) {
    case Zona::play:
        if (t)
            HaciaVDJ::tocar(*t, m_modelo.lista(), m_m.hacia);
        break;
    case Zona::pre:
        if (t && m_m.fila.pre)
            m_m.fila.pre->escuchar(*t);
        break;
    case Zona::gusta:
        if (BotonFila* b = boton(&VecinosFila::meGusta); b && t)
            b->pulsar(*t, this, donde);
        break;
    case Zona::versiones:
        alternar(i);
        break;
    // A queue button provided for the rows takes precedence; the VirtualDJ queue is used directly
    // just when there is none.
    case Zona::cola:
        if (BotonFila* b = boton(&VecinosFila::masCola); b && t)
            b->pulsar(*t, this, donde);
        else if (m_m.colaVDJ && t)
            m_m.colaVDJ->anadir(*t);
        break;
    // A track whose origin is vdj is left out, and so is one already among the downloads under
    // way, so a second click does not ask for it again.
    case Zona::agarradera:
        // Without a file the handle downloads it; with one, it only drags.
        if (t && m_m.fila.dl && !m_m.fila.dl->ruta(*t) && t->origen != Origen::vdj
            && !m_m.fila.dl->enCurso().contains(t->clave()))
            m_m.fila.dl->bajar(*t);
        break;
    case Zona::menu:
        if (BotonFila* b = boton(&VecinosFila::menuFila); b && t)
            b->pulsar(*t, this, donde);
        break;
    // Clicks on the row's body go from the release handler to tocar(), so there is nothing to do
    // for them here.
    case Zona::fila:
    case Zona::nada:
        break;
    }
}

void VistaCentro::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    if (!m_inicio || !(e->buttons() & Qt::LeftButton) || !m_pulsada.isValid())
        return;
    // A drag can start from the row's body or its handle; moving with the button down on another
    // part leaves the click pending.
    if (m_zonaPulsada != Zona::fila && m_zonaPulsada != Zona::agarradera)
        return;
    // The distance is the sum of both axes: with a threshold of 10, a move of 6 across and 5 down
    // makes 11 and starts the drag.
    if ((pos - *m_inicio).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the drag starts, so further moves cannot start a second one and the final
    // release does not count as a click.
    m_inicio.reset();
    arrastrar(m_pulsada);
}

void VistaCentro::arrastrar(const QModelIndex& i)
{
    QMimeData* datos = nullptr;
    std::optional<Tema> t;
    int cuantas = 1;
    if (i.parent().isValid()) {
        // A version always drags itself alone, whatever songs are marked.
        t = m_modelo.version(i);
        if (t && m_m.arrastre)
            datos = m_m.arrastre->proveedor(*t, {});
    } else if (const FilaDato* f = m_modelo.fila(i); f && f->tema && m_m.lc) {
        t = f->tema;
        datos = m_m.lc->arrastrar(*f);
        // The number of tracks the drag carries, for the preview image; a version keeps the
        // initial 1.
        cuantas = m_m.lc->cuantasArrastra(*f);
    }
    // The data is created after a track is known to exist, so leaving here never abandons an
    // object already made.
    if (!datos || !t)
        return;
    const QPixmap imagen = VistaPreviaArrastre::imagen(*t, cuantas, devicePixelRatioF());
    // The hot spot is 20 in from the left and halfway down. A pixmap's height is in device pixels,
    // so it is divided by its ratio first: 64 pixels at ratio 2 are 32 points, and the spot lies
    // at 16.
    Gestos::actual().arrastrar(this, datos, imagen,
                               QPoint(20, static_cast<int>(imagen.height() / std::max<qreal>(1, imagen.devicePixelRatio()) / 2)));
}

void VistaCentro::contextMenuEvent(QContextMenuEvent* e)
{
    const QModelIndex i = indexAt(e->pos());
    const std::optional<Tema> t = i.isValid() ? DelegadoCentro::temaDe(i) : std::nullopt;
    // A row still being found has no menu.
    if (!t)
        return;
    QMenu menu(this);
    // The menu lives on the stack and is destroyed when this handler returns, so showing it has to
    // last until the user has chosen.
    MenuVDJ(*t, m_m.hacia).poner(menu);
    Gestos::actual().mostrarMenu(menu, e->globalPos());
}

bool VistaCentro::viewportEvent(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* ayuda = static_cast<QHelpEvent*>(e);
        const QModelIndex i = indexAt(ayuda->pos());
        QString texto;
        QRect zonaRect;
        if (i.isValid()) {
            const Zona z = m_delegado.zona(i, rectDe(i), ayuda->pos(), font());
            // The help comes from the same hit test as the clicks, so it describes what a press at
            // that point would do.
            texto = m_delegado.ayuda(i, z, isExpanded(i));
            zonaRect = m_delegado.rectDe(i, rectDe(i), z, font());
        }
        if (texto.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(ayuda->globalPos(), textoPlano::ayuda(texto), viewport(), zonaRect);
        // The event ends here even without a text; otherwise the base class would look for a
        // tooltip in the model.
        return true;
    }
    return QTreeView::viewportEvent(e);
}

// --- The pane ----------------------------------------------------------------------------------

ListaCentro::ListaCentro(const ModelosCentro& m, QWidget* parent) : QWidget(parent), m_m(m)
{
    auto* caja = new QVBoxLayout(this);
    caja->setContentsMargins(0, 0, 0, 0);
    caja->setSpacing(0);
    if (m_m.fila.red) {
        auto* aviso = new AvisoSinRed(*m_m.fila.red, this);
        caja->addWidget(aviso);
        caja->addSpacing(4);
    }

    // The top bar.
    auto* barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("barraCentro"));
    barra->setFixedHeight(32);
    barra->setAutoFillBackground(true);
    {
        QPalette pal = barra->palette();
        // darker(135) divides the brightness by 1.35, so 54 becomes 40. The bar paints its Window
        // colour because autoFillBackground is on.
        QColor fondo = pal.color(QPalette::Window).darker(135);
        pal.setColor(QPalette::Window, fondo);
        barra->setPalette(pal);
    }
    auto* fila = new QHBoxLayout(barra);
    fila->setContentsMargins(10, 0, 10, 0);
    fila->setSpacing(8);
    auto* lupa = new QLabel(barra);
    lupa->setPixmap(iconos::pixmap("magnifyingglass", 14, DelegadoCentro::secundario(palette()), devicePixelRatioF()));
    fila->addWidget(lupa);
    m_buscador = new QLineEdit(barra);
    m_buscador->setObjectName(QStringLiteral("buscadorCentro"));
    m_buscador->setFrame(false);
    m_buscador->setFont(letras::conPuntos(m_buscador->font(), 14));
    // The placeholder follows the field's width: the short one when the full one would be cut.
    m_buscador->installEventFilter(this);
    ponerIndicacion();
    fila->addWidget(m_buscador, 1);
    auto* limpiar = new QToolButton(barra);
    limpiar->setAutoRaise(true);
    limpiar->setIcon(iconos::icono("xmark.circle.fill", DelegadoCentro::secundario(palette())));
    limpiar->setCursor(Qt::PointingHandCursor);
    limpiar->setToolTip(L("Borrar la búsqueda"));
    limpiar->hide();
    m_limpiar = limpiar;
    fila->addWidget(limpiar);
    // Clearing the field fires textChanged, so the same path hides this button and announces the
    // empty search.
    connect(limpiar, &QToolButton::clicked, m_buscador, &QLineEdit::clear);
    connect(m_buscador, &QLineEdit::textChanged, this, [this](const QString& texto) {
        m_limpiar->setVisible(!texto.isEmpty());
        // Typing is just announced: this pane starts no load of its own for it, and recargar()
        // reads the text from the field when it runs.
        Q_EMIT qCambiada(texto);
    });

    // The library's media filter: one setting, shared with the library screen.
    m_filtro = new QWidget(barra);
    auto* segmentos = new QHBoxLayout(m_filtro);
    segmentos->setContentsMargins(0, 0, 0, 0);
    segmentos->setSpacing(0);
    // A button group is exclusive by default, so checking one filter unchecks the one before.
    m_segmentos = new QButtonGroup(this);
    const std::pair<const char*, QString> opciones[] = {
        {"Todo", QStringLiteral("todo")}, {"Audio", QStringLiteral("audio")}, {"Video", QStringLiteral("video")},
        {"Karaoke", QStringLiteral("karaoke")}};
    // The chosen filter in the program's chosen look, as the bar's cover switch.
    const QString estiloChip =
        QStringLiteral("QToolButton { border: 1px solid rgba(255, 255, 255, 45); background: transparent; padding: 1px 6px; }"
                       "QToolButton:hover { background: rgba(255, 255, 255, 20); }")
        + colores::hojaElegido("QToolButton");
    for (const auto& [texto, valor] : opciones) {
        auto* b = new QToolButton(m_filtro);
        b->setText(L(texto));
        b->setCheckable(true);
        b->setStyleSheet(estiloChip);
        b->setFont(letras::conPuntos(b->font(), 11));
        b->setProperty("valor", valor);
        m_segmentos->addButton(b);
        segmentos->addWidget(b);
        // The click writes the setting and stops there; the checked state and the reload follow
        // from the setting's change signal, which also covers a change made elsewhere. The value
        // is copied into the lambda because the loop's binding is gone by the time of the click.
        connect(b, &QToolButton::clicked, this, [this, valor = valor] {
            if (m_m.pref)
                m_m.pref->fijar(claves::compaMiVDJFiltro, valor);
        });
    }
    m_filtro->hide();
    fila->addWidget(m_filtro);

    m_cuenta = etiqueta(QString(), 12, barra);
    m_cuenta->setObjectName(QStringLiteral("cuentaCentro"));
    {
        QFont f = m_cuenta->font();
        // Digits of one width keep the count from shifting its neighbours as it changes.
        f.setStyleHint(QFont::Monospace);
        f.setFamilies({QStringLiteral("monospace")});
        m_cuenta->setFont(f);
    }
    fila->addWidget(m_cuenta);
    m_buscandoMas = new Girando(16, barra);
    m_buscandoMas->setToolTip(L("Buscando en la Fonarium y la Cinarium…"));
    m_buscandoMas->hide();
    fila->addWidget(m_buscandoMas);
    // Without a bridge both pointers stay null, which refrescar() and conTodoCola() check for.
    if (m_m.hacia.p) {
        // The button shows itself while VirtualDJ is connected; its holder is shown while the list
        // has a name to send it under.
        m_todoColaCaja = new QWidget(barra);
        auto* cajaCola = new QHBoxLayout(m_todoColaCaja);
        cajaCola->setContentsMargins(0, 0, 0, 0);
        m_todoCola = new BotonTodoCola(0, false, [this] { todoALaCola(); }, *m_m.hacia.p, m_todoColaCaja);
        cajaCola->addWidget(m_todoCola);
        fila->addWidget(m_todoColaCaja);
    }
    fila->addStretch(1);
    if (m_m.fila.pre && m_m.medios)
        fila->addWidget(new BarraPreEscucha(*m_m.fila.pre, *m_m.medios, barra));
    caja->addWidget(barra);

    // Header, strip, rows.
    m_vista = new VistaCentro(m_m, m_modelo, this);
    m_encabezado = new EncabezadoCentro(*m_vista, this);
    caja->addWidget(m_encabezado);
    // The rows narrow when the scroll bar comes and go back when it goes: the titles follow.
    connect(m_vista->verticalScrollBar(), &QScrollBar::rangeChanged, m_encabezado, qOverload<>(&QWidget::update));
    // The strip needs both the list and the preferences by reference; lacking either it is null,
    // and later uses test for that.
    m_franja = m_m.pref && m_m.lc ? new FranjaCompat(*m_m.lc, *m_m.pref, m_m.ostrial, this) : nullptr;
    if (m_franja) {
        m_franja->hide();
        caja->addWidget(m_franja);
    }
    caja->addWidget(m_vista, 1);
    connect(m_vista, &VistaCentro::filaTocada, this, [this] {
        if (m_buscador->hasFocus())
            m_vista->setFocus(Qt::MouseFocusReason);
    });

    // The empty state, over the rows.
    m_vacio = etiqueta(QString(), 14, m_vista->viewport());
    m_vacio->setObjectName(QStringLiteral("pistaCentro"));
    m_vacio->setFont(letras::conPuntos(m_vacio->font(), 14, QFont::DemiBold));
    m_vacio->setAlignment(Qt::AlignCenter);
    m_vacio->setWordWrap(true);
    m_cargando = new Girando(20, m_vista->viewport());
    // The rows are painted, not child widgets, so a layout on the viewport places just the hint
    // and the spinner, centred between the two stretches.
    auto* centro = new QVBoxLayout(m_vista->viewport());
    centro->setContentsMargins(20, 0, 20, 0);
    centro->addStretch(1);
    centro->addWidget(m_vacio);
    centro->addWidget(m_cargando, 0, Qt::AlignHCenter);
    centro->addStretch(1);

    auto* pie = etiqueta(L("🎧 o espacio: escuchar sin bajar · Doble clic o ▶︎ carga en el deck libre · Ctrl-clic o Mayús-clic "
                           "marca varias para arrastrarlas juntas a la cola · Con esta ventana al frente, los atajos del "
                           "teclado de VirtualDJ no le llegan; la controladora sí · Ctrl+Mayús+V mira VirtualDJ"),
                         11, this);
    pie->setObjectName(QStringLiteral("pieCentro"));
    pie->setContentsMargins(10, 3, 10, 3);
    pie->setMinimumWidth(0);
    // With an ignored width policy the long hint does not dictate how narrow the pane can get.
    pie->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    // Wrapped at whole words: a narrow list takes more lines, never a hint cut in the middle. (After
    // the size policy: wrapping marks the policy as height-for-width.)
    pie->setWordWrap(true);
    caja->addWidget(pie);

    if (ListaCompa* lc = m_m.lc) {
        m_modelo.seguir(*lc);
        for (const auto senal : {&ListaCompa::filasChanged, &ListaCompa::cargandoChanged, &ListaCompa::buscandoMasChanged,
                                 &ListaCompa::pistaChanged, &ListaCompa::totalChanged, &ListaCompa::compatChanged,
                                 &ListaCompa::playlistChanged, &ListaCompa::tituloDJChanged})
            connect(lc, senal, this, &ListaCentro::refrescar);
        // The flag survives empty results, so the first rows that arrive after a change of node
        // scroll to the top; later updates of the same node keep the user's position.
        connect(lc, &ListaCompa::filasChanged, this, [this, lc] {
            if (m_alPrincipio && !lc->filas().isEmpty()) {
                m_alPrincipio = false;
                m_vista->scrollToTop();
            }
        });
    }
    if (Preferencias* pref = m_m.pref) {
        // The segments are brought up to date in every node, but the rows load again just when the
        // node on show depends on this filter.
        connect(&pref->cambios(claves::compaMiVDJFiltro), &CambioPreferencia::cambio, this, [this] {
            refrescar();
            if (m_nodo && m_nodo->caso == NodoCompa::Caso::miVDJ)
                recargar();
        });
        // The wanted movement affects the compatible tracks alone, so other nodes keep their rows.
        connect(&pref->cambios(claves::sigmixMovimiento), &CambioPreferencia::cambio, this, [this] {
            if (m_nodo && m_nodo->caso == NodoCompa::Caso::compatibles)
                recargar();
        });
    }
    if (PuenteVDJ* p = m_m.hacia.p) {
        connect(p, &PuenteVDJ::cambiado, this, &ListaCentro::siCambiaReferencia);
        connect(p, &PuenteVDJ::conectadoChanged, this, &ListaCentro::siCambiaReferencia);
    }
    if (m_m.cola && m_m.lc) {
        // The house queue found more items: the rows follow, nothing is loaded again.
        connect(m_m.cola, &Cola::resueltosChanged, m_m.lc, &ListaCompa::refrescarPlaylist);
    }
    // The likes folder loads again on every change of the liked tracks: the count alone misses an
    // unlike and a like that keep it, so the likes' keys count too (the rows repaint on each change).
    m_meGusta = firmaMeGusta();
    // Two sources can report the same change. The first call stores the new signature, so the
    // second finds it equal and does not load again.
    const auto siCambianLosMeGusta = [this] {
        FirmaMeGusta ahora = firmaMeGusta();
        if (ahora == m_meGusta)
            return;
        // Stored even when another folder is on show, so that the next comparison starts from the
        // present likes.
        m_meGusta = std::move(ahora);
        if (m_nodo && m_nodo->caso == NodoCompa::Caso::meGusta)
            recargar();
    };
    if (EstadoVecinos* estado = m_m.fila.estado)
        connect(estado, &EstadoVecinos::barraChanged, this, siCambianLosMeGusta);
    if (VecinosFila* filas = m_m.fila.vecinos)
        connect(filas, &VecinosFila::cambiaron, this, siCambianLosMeGusta);
    if (m_m.mis) {
        connect(m_m.mis, &MisPlaylists::listaChanged, this, [this] {
            // Refreshed in every node because the playlist's name, which decides whether the queue
            // button shows, is read from this model.
            refrescar();
            if (m_nodo && m_nodo->caso == NodoCompa::Caso::miPlaylist)
                recargar();
        });
    }
    // Puts the widgets in the state of a pane without a node, since no signal may have arrived
    // yet.
    refrescar();
}

ListaCentro::~ListaCentro() = default;

ListaCentro::FirmaMeGusta ListaCentro::firmaMeGusta() const
{
    // Each source is optional; one that is absent adds nothing, and two such signatures still
    // compare equal on that part. The keys keep the list's order, so a reordering counts as a
    // change too.
    FirmaMeGusta f;
    if (m_m.fila.estado)
        f.cuantos = m_m.fila.estado->meGusta();
    if (m_m.lc && m_m.lc->meGusta)
        for (const Tema& t : m_m.lc->meGusta->temas())
            f.claves.append(t.clave());
    return f;
}

void ListaCentro::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Each time the pane is shown the search field takes the keyboard, so the user can type
    // straight away.
    m_buscador->setFocus(Qt::OtherFocusReason);
}

void ListaCentro::mostrar(const std::optional<NodoCompa>& nodo)
{
    // Compared before m_nodo is replaced; showing the same node again keeps the scroll position.
    if (nodo != m_nodo) {
        m_alPrincipio = true;
        m_vista->scrollToTop();
    }
    m_nodo = nodo;
    // Forgets the reference last asked for, so it does not hold back a request after the node is
    // shown anew. This method does not start a load itself.
    m_firmaPedida.clear();
    ponerIndicacion();
    refrescar();
}

void ListaCentro::ponerIndicacion()
{
    const QString entera = m_nodo ? L("Buscar en esta carpeta") : L("Buscar en todo");
    // What the field leaves its text: its contents less the text margins and the two points it
    // keeps on each side.
    const QMargins m = m_buscador->textMargins();
    // With a contents width of 200 and no text margins, 196 is left: a text of 190 fits, while one
    // of 197 gives way to the short form.
    const int libre = m_buscador->contentsRect().width() - m.left() - m.right() - 4;
    const bool cabe = QFontMetrics(m_buscador->font()).horizontalAdvance(entera) <= libre;
    m_buscador->setPlaceholderText(cabe ? entera : L("Buscar"));
}

bool ListaCentro::eventFilter(QObject* objeto, QEvent* evento)
{
    // The resize is just observed: the base filter's answer is passed on, so the field still
    // handles the event itself.
    if (objeto == m_buscador && evento->type() == QEvent::Resize)
        ponerIndicacion();
    return QWidget::eventFilter(objeto, evento);
}

QString ListaCentro::q() const
{
    return m_buscador->text();
}

void ListaCentro::setQ(const QString& q)
{
    // setText() moves the cursor to the end and drops the undo history, so an equal text is left
    // alone. A different one goes through textChanged and is announced like typing.
    if (q != m_buscador->text())
        m_buscador->setText(q);
}

std::optional<QString> ListaCentro::nombrePlaylist() const
{
    std::optional<QString> mia;
    if (m_nodo && m_nodo->caso == NodoCompa::Caso::miPlaylist && m_m.mis) {
        // The node's text is the key of the user's playlist; if that playlist no longer exists,
        // the name stays empty and the rule below decides without it.
        if (const std::optional<MiPlaylist> p = m_m.mis->playlist(m_nodo->texto()))
            mia = p->nombre;
    }
    // Without a list there is no name, even when the playlist was found above.
    if (!m_m.lc)
        return std::nullopt;
    return reglasCentro::nombrePlaylist(m_nodo, m_m.lc->playlist(), m_m.lc->tituloDJ(), mia);
}

void ListaCentro::todoALaCola()
{
    ListaCompa* lc = m_m.lc;
    if (!lc)
        return;
    if (lc->playlist()) {
        // Exactly the house playlist's entries on show, by their positions in it.
        if (m_m.cola)
            m_m.cola->todoALaColaVDJ(*lc->playlist(), reglasCentro::posiciones(lc->filas()));
        // A house playlist ends here even when there is no house queue; it never falls through to
        // the list of tracks below.
        return;
    }
    const std::optional<QString> nombre = nombrePlaylist();
    // Sent as a plain list of tracks under the name; without a name nothing is queued, which
    // matches the button being hidden in that case.
    if (m_m.colaVDJ && nombre)
        m_m.colaVDJ->anadirTodos(reglasCentro::principales(lc->filas()), *nombre, 0, std::nullopt);
}

void ListaCentro::recargar()
{
    if (!m_m.lc)
        return;
    // Counts the loads requested from the list; calls that return early for lack of a list are not
    // counted.
    ++m_recargas;
    m_m.lc->cargar(m_nodo, m_buscador->text());
}

void ListaCentro::siCambiaReferencia()
{
    if (!m_nodo || m_nodo->caso != NodoCompa::Caso::compatibles || !m_m.lc)
        return;
    const std::optional<RefCompat> ref = m_m.lc->refCompat();
    // No reference gives an empty signature, so the comparisons below need no separate case.
    const QString firma = ref ? ref->firma() : QString();
    // Bridge states arrive many times a second: only another track on the reference deck reloads,
    // once, even while that load has not yet taken the new reference.
    if (firma == m_m.lc->firmaCompat() || firma == m_firmaPedida)
        return;
    // Stored before loading. With track A loaded and B now on the deck, the first state asks for
    // B; the next ones find B here and return, although the list may still report A.
    m_firmaPedida = firma;
    recargar();
}

void ListaCentro::refrescar()
{
    // Reads the list afresh each time and accepts a null one, which shows as zero rows, not
    // loading and without a hint.
    const ListaCompa* lc = m_m.lc;
    const bool cargando = lc && lc->cargando();
    const qint64 filas = lc ? lc->filas().size() : 0;
    m_cuenta->setText(reglasCentro::cuenta(cargando, filas, lc ? lc->total() : std::nullopt));
    m_buscandoMas->setVisible(lc && lc->buscandoMas());
    const bool enMiVDJ = m_nodo && m_nodo->caso == NodoCompa::Caso::miVDJ;
    m_filtro->setVisible(enMiVDJ);
    if (enMiVDJ && m_m.pref) {
        // The stored value is matched against the text each button carries, and checking the match
        // releases the previous button.
        const QString valor = m_m.pref->valor(claves::compaMiVDJFiltro);
        for (QAbstractButton* b : m_segmentos->buttons())
            b->setChecked(b->property("valor").toString() == valor);
    }
    if (m_todoCola) {
        m_todoCola->setCuantas(int(filas));
        // The holder is hidden while loading, so rows that are about to be replaced cannot be
        // sent. The holder is what changes here, as the button controls its own visibility.
        m_todoColaCaja->setVisible(nombrePlaylist().has_value() && !cargando);
    }
    if (m_franja) {
        // compat() is tested here because the strip is filled by dereferencing it just below. The
        // strip is updated before it is shown, so it does not appear with the previous reference.
        const bool franja = m_nodo && m_nodo->caso == NodoCompa::Caso::compatibles && lc && lc->compat() && !cargando;
        if (franja)
            m_franja->mostrar(*lc->compat());
        m_franja->setVisible(franja);
    }
    // With rows, neither the hint nor the spinner shows; without rows, the spinner shows while
    // loading and the hint afterwards, so the two never appear together.
    const bool vacia = filas == 0;
    m_cargando->setVisible(vacia && cargando);
    m_vacio->setVisible(vacia && !cargando);
    m_vacio->setText(lc ? lc->pista() : QString());
}

bool ListaCentro::conTodoCola() const
{
    // Asks whether the holder was hidden on purpose, so the answer holds even before the window is
    // on screen; it does not tell whether the button inside shows itself.
    return m_todoColaCaja && !m_todoColaCaja->isHidden();
}
