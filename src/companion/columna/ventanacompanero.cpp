/*
 * Builds the companion's column from top to bottom and keeps its widgets in step with
 * ColumnaCompa, which holds the search text, the view and the tracks. User input goes to
 * ColumnaCompa or the preferences, and their change signals come back to the slots here, which
 * read the state again and show or hide widgets. A stacked layout switches between the column,
 * which stays alive, and a wide layout created on demand and released on return. Parts lent by
 * others may be missing, so their pointers are checked. The divider above the requests pane works
 * through a preference in the same way.
 */
#include "companion/columna/ventanacompanero.h"

#include "app/claves.h"
#include "app/cuenta.h"
#include "app/idioma.h"
#include "app/preferencias.h"
#include "app/producto.h"
#include "app/red.h"
#include "base/programa.h"
#include "catalogue/catalogo.h"
#include "companion/cola/seccioncolavdj.h"
#include "companion/columna/columnacompa.h"
#include "companion/columna/listacompacta.h"
#include "companion/columna/minireproductor.h"
#include "companion/modo.h"
#include "companion/vistas/botonappcompleta.h"
#include "player/vistas/mandosreproductor.h"
#include "tracks/barrapreescucha.h"
#include "tracks/botonpre.h"
#include "tracks/notaflotante.h"
#include "ui/avisosinred.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "ui/soltar.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/library/mivirtualdj.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The first and last of these form the smallest size the window asks for; the middle one is the
// width it prefers.
constexpr int kAnchoMinimo = 320;
constexpr int kAnchoIdeal = 400;
constexpr int kAltoMinimo = 420;

QWidget* linea(QWidget* padre)
{
    auto* l = new QFrame(padre);
    l->setFrameShape(QFrame::HLine);
    l->setFixedHeight(1);
    l->setStyleSheet(QStringLiteral("QFrame { background: rgba(255, 255, 255, 0.12); border: none; }"));
    return l;
}

QColor secundario(const QWidget* w)
{
    QColor c = w->palette().color(QPalette::WindowText);
    // The alpha is set, not multiplied, so taking the colour again from a label that is already
    // faded still gives 60 percent.
    c.setAlphaF(0.6f);
    return c;
}

void ponerLetra(QWidget* w, qreal puntos)
{
    QFont f = w->font();
    f.setPixelSize(letras::tamano(puntos));
    w->setFont(f);
}

void colorSecundario(QLabel* l)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, secundario(l));
    l->setPalette(p);
}

// The search capsule's background: a faint fill in a rounded rectangle.
class Capsula : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The search field inside has a transparent background, so this fill is what shows behind
        // its text.
        p.setBrush(QColor(255, 255, 255, 20));
        p.drawRoundedRect(QRectF(rect()), 7, 7);
    }
};

} // namespace

VecinosCompanero& VecinosCompanero::shared()
{
    // The object is looked up in the program, so instalar must have created it before the default
    // VentanaCompanero constructor runs.
    return Programa::de<VecinosCompanero>();
}

// --- DivisorPeticiones -------------------------------------------------------------------------------

DivisorPeticiones::DivisorPeticiones(Preferencias& prefs, QWidget* parent) : QWidget(parent), m_prefs(prefs)
{
    setFixedHeight(7);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::SizeVerCursor);
    setToolTip(L("Arrastra para dar más espacio al Buscar o a las Peticiones"));
}

QSize DivisorPeticiones::sizeHint() const
{
    return {100, 7};
}

void DivisorPeticiones::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(255, 255, 255, 20));
    QColor c = palette().color(QPalette::WindowText);
    c.setAlphaF(0.36f);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // The grip is 36 by 3, and the offsets of 18 and 1.5 are its halves, which centre it at any
    // width.
    p.drawRoundedRect(QRectF(width() / 2.0 - 18, height() / 2.0 - 1.5, 36, 3), 1.5, 1.5);
}

void DivisorPeticiones::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    // Global coordinates are needed because the divider moves as the pane changes height; a
    // position relative to the divider would shift under a mouse that stands still.
    m_yInicio = evento->globalPosition().y();
    // Empty means pressed but not yet dragged; the starting height is read at the first real
    // movement.
    m_altoInicio.reset();
}

// The drag writes a preference and touches no widget. VentanaCompanero hears the change and gives
// the pane its new height.
void DivisorPeticiones::mouseMoveEvent(QMouseEvent* evento)
{
    if (!(evento->buttons() & Qt::LeftButton))
        return;
    // Measured from the press and not from the last move: with a starting height of 200, a mouse
    // 30 above the press gives -30 and a height of 230, before the limits are applied.
    const double dy = evento->globalPosition().y() - m_yInicio;
    if (!m_altoInicio) {
        // Less than one pixel of movement is not a drag, so a plain click leaves the preference as
        // it was.
        if (std::abs(dy) < 1)
            return;
        // Read once per drag. Heights are worked out from this fixed start, so a mouse that goes
        // past a limit and returns finds the divider at the same place again.
        m_altoInicio = m_prefs.valor(claves::companeroPeticionesAlto);
    }
    // Up makes the pane taller.
    m_prefs.fijar(claves::companeroPeticionesAlto, std::clamp(*m_altoInicio - dy, kMinimo, kMaximo));
}

void DivisorPeticiones::mouseReleaseEvent(QMouseEvent*)
{
    m_altoInicio.reset();
}

// --- VentanaCompanero ------------------------------------------------------------------------------

VentanaCompanero::VentanaCompanero(QWidget* parent)
    : VentanaCompanero(Modelos{Modo::shared(), PuenteVDJ::shared(), Preferencias::shared(), Catalogo::shared(),
                               MiVirtualDJ::shared(), Cuenta::shared(), Producto::esOstrial(), VecinosCompanero::shared(),
                               [] { return new SeccionColaVDJ(); }, [] { return new MiniReproductor(); },
                               ModelosCompacta::delPrograma()},
                       parent)
{
}

VentanaCompanero::VentanaCompanero(const Modelos& m, QWidget* parent)
    : QWidget(parent)
    , m_m(m)
    , m_col(new ColumnaCompa(m.catalogo, m.biblioteca, m.cuenta, m.ostrial, this))
{
    // One page shows at a time. The column is added for good below, and elegirLayout adds and
    // removes the wide one.
    m_pila = new QStackedLayout(this);
    m_pila->setContentsMargins(0, 0, 0, 0);
    // Must come before the connections and first updates below, whose slots use the widgets it
    // creates without checking most of them.
    construir();
    m_pila->addWidget(m_columna);

    connect(&m_m.modo, &Modo::anchoChanged, this, &VentanaCompanero::elegirLayout);
    connect(&m_m.prefs.cambios(claves::companeroEncima), &CambioPreferencia::cambio, this, &VentanaCompanero::textos);
    connect(m_col, &ColumnaCompa::vistaChanged, this, &VentanaCompanero::alCambiarVista);
    connect(m_col, &ColumnaCompa::temasChanged, this, [this] {
        // The list gets the tracks first, so it already matches when the empty text is shown or
        // hidden.
        m_lista->setTemas(m_col->temas());
        alCambiarEstado();
    });
    connect(m_col, &ColumnaCompa::cargandoChanged, this, &VentanaCompanero::alCambiarEstado);
    connect(m_col, &ColumnaCompa::buscandoZenobraChanged, this, &VentanaCompanero::alCambiarEstado);
    connect(m_col, &ColumnaCompa::qChanged, this, [this] {
        // While the user types, the field already holds this text; setting it again would throw
        // the cursor to the end. The write is for changes from elsewhere, such as a request or the
        // clear button.
        if (m_buscador->text() != m_col->q())
            m_buscador->setText(m_col->q());
        m_limpiar->setVisible(!m_col->q().isEmpty());
        alCambiarEstado();
    });
    connect(&m_m.vdj, &PuenteVDJ::abiertoChanged, this, &VentanaCompanero::alCambiarVDJ);
    connect(&m_m.vdj, &PuenteVDJ::conectadoChanged, this, &VentanaCompanero::alCambiarVDJ);
    connect(&m_m.prefs.cambios(claves::companeroPeticionesAlto), &CambioPreferencia::cambio, this,
            &VentanaCompanero::ajustarAltoPeticiones);
    if (PeticionesColumna* pet = m_m.vecinos.peticiones.get())
        connect(pet, &PeticionesColumna::abiertoChanged, this, &VentanaCompanero::alCambiarPeticiones);

    // Signals tell of later changes only, so each slot runs once to show the present state.
    // elegirLayout comes last and picks the page when the column is complete.
    textos();
    alCambiarVista();
    alCambiarEstado();
    alCambiarVDJ();
    alCambiarPeticiones();
    elegirLayout();
}

VentanaCompanero::~VentanaCompanero()
{
    // The column says it stopped loading as it goes, which is after this window's own part is gone:
    // its signals must no longer reach this window's slots by then.
    m_col->disconnect(this);
}

void VentanaCompanero::construir()
{
    m_columna = new QWidget(this);
    m_columna->setAutoFillBackground(true);
    QPalette pal = m_columna->palette();
    pal.setColor(QPalette::Window, colores::fondo());
    // Fields and views usually draw on Base and plain widgets on Window; one colour for both
    // avoids patches in the column.
    pal.setColor(QPalette::Base, colores::fondo());
    m_columna->setPalette(pal);
    m_pilaColumna = new QVBoxLayout(m_columna);
    auto* v = m_pilaColumna;
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    // 1. Header: logo, search, keep-on-top, back to the full application.
    auto* cabecera = new QHBoxLayout();
    cabecera->setContentsMargins(10, 10, 10, 10);
    cabecera->setSpacing(8);
    m_logo = new QLabel(m_columna);
    m_logo->setFixedSize(24, 24);
    cabecera->addWidget(m_logo);
    auto* capsula = new Capsula(m_columna);
    auto* filaBuscar = new QHBoxLayout(capsula);
    filaBuscar->setContentsMargins(8, 5, 8, 5);
    filaBuscar->setSpacing(5);
    auto* lupa = new QLabel(capsula);
    lupa->setPixmap(iconos::pixmap("magnifyingglass", letras::pixeles(12), secundario(this), devicePixelRatioF()));
    filaBuscar->addWidget(lupa);
    m_buscador = new QLineEdit(capsula);
    m_buscador->setFrame(false);
    m_buscador->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    filaBuscar->addWidget(m_buscador, 1);
    m_limpiar = mandos::botonPlano(12, capsula);
    m_limpiar->setIcon(iconos::icono("xmark.circle.fill", secundario(this)));
    // Its room is kept while hidden: the first letter typed must not move the field or the column.
    QSizePolicy sitio = m_limpiar->sizePolicy();
    sitio.setRetainSizeWhenHidden(true);
    m_limpiar->setSizePolicy(sitio);
    m_limpiar->hide();
    filaBuscar->addWidget(m_limpiar);
    cabecera->addWidget(capsula, 1);
    m_encima = mandos::botonPlano(13, m_columna);
    cabecera->addWidget(m_encima);
    cabecera->addWidget(new BotonAppCompleta(m_m.modo, m_columna));
    v->addLayout(cabecera);
    // textEdited is sent for the user's typing but not for setText, so the text that ColumnaCompa
    // puts in the field does not come back to it as a new search.
    connect(m_buscador, &QLineEdit::textEdited, m_col, &ColumnaCompa::setQ);
    connect(m_buscador, &QLineEdit::returnPressed, m_col, &ColumnaCompa::enter);
    connect(m_limpiar, &QToolButton::clicked, m_col, &ColumnaCompa::limpiar);
    // The setting changes; Modo follows it and applies it to the window.
    connect(m_encima, &QToolButton::clicked, this, [this] { m_m.modo.setEncima(!m_m.modo.encima()); });

    // 2. The plugin notice, when its part lends it.
    if (Pieza* aviso = m_m.vecinos.avisoPlugin.get()) {
        // The part may be lent and still give no widget. The box with its margins is made after
        // that check, so no gap is left in the column.
        if (QWidget* w = aviso->crear()) {
            auto* caja = new QVBoxLayout();
            caja->setContentsMargins(10, 0, 10, 8);
            caja->addWidget(w);
            v->addLayout(caja);
        }
    }

    // 3-4. Offline banner; pre-listening.
    if (m_m.filas.fila.red)
        v->addWidget(new AvisoSinRed(*m_m.filas.fila.red, m_columna));
    auto* filaPre = new QHBoxLayout();
    filaPre->setContentsMargins(12, 0, 12, 4);
    if (m_m.filas.fila.pre)
        filaPre->addWidget(new BarraPreEscuchaGlobal(*m_m.filas.fila.pre, m_columna));
    // The stretch takes the free width and keeps the pre-listening bar at the left.
    filaPre->addStretch(1);
    v->addLayout(filaPre);

    // 5. VirtualDJ's queue while it runs.
    m_colaArriba = linea(m_columna);
    v->addWidget(m_colaArriba);
    // Both the factory and its result may be empty; m_cola is then null, and alCambiarVDJ skips
    // it.
    m_cola = m_m.cola ? m_m.cola() : nullptr;
    if (m_cola)
        v->addWidget(m_cola);
    m_colaAbajo = linea(m_columna);
    v->addWidget(m_colaAbajo);

    // 6. The tabs.
    m_filaPestanas = new QWidget(m_columna);
    auto* pestanas = new QHBoxLayout(m_filaPestanas);
    pestanas->setContentsMargins(10, 8, 10, 8);
    pestanas->setSpacing(0);
    // This order is a contract: textos names the buttons by the same order, and alCambiarVista
    // uses the view's numeric value as an index into them. A new tab has to be added in all these
    // places.
    for (const ColumnaCompa::Vista vista : {ColumnaCompa::Vista::hot, ColumnaCompa::Vista::nuevos, ColumnaCompa::Vista::buscar}) {
        auto* b = new QToolButton(m_filaPestanas);
        b->setCheckable(true);
        // Exclusive among the buttons of the same parent, so checking one unchecks the previous
        // one.
        b->setAutoExclusive(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setStyleSheet(QStringLiteral(
            "QToolButton { border: 1px solid rgba(255,255,255,0.15); padding: 3px; background: transparent; }")
            + colores::hojaElegido("QToolButton"));
        // The view is captured by value, one per button. The column decides what the change
        // brings, and alCambiarVista checks the right button when the view changes without a
        // click.
        connect(b, &QToolButton::clicked, this, [this, vista] { m_col->setVista(vista); });
        pestanas->addWidget(b);
        m_pestanas << b;
    }
    // The whole row is hidden, but its buttons still exist, so the code that names and checks them
    // needs no special case.
    m_filaPestanas->setVisible(!m_m.ostrial);
    v->addWidget(m_filaPestanas);
    v->addWidget(linea(m_columna));

    // 8. The list, with the spinner and the empty text over it.
    m_lista = new ListaCompacta(m_m.filas, m_columna);
    // The list is the item with stretch, so it gives up or takes the height when the queue, the
    // requests pane or the player appear or go.
    v->addWidget(m_lista, 1);
    // A child of the viewport and outside any layout, like the spinner below, so that it lies over
    // the rows; colocarCentro has to place both by hand.
    m_vacio = new QLabel(m_lista->viewport());
    m_vacio->setAlignment(Qt::AlignCenter);
    m_vacio->setWordWrap(true);
    // Plain text keeps a character such as < in the message from being taken as markup.
    m_vacio->setTextFormat(Qt::PlainText);
    ponerLetra(m_vacio, 12);
    colorSecundario(m_vacio);
    m_girando = new Girando(20, m_lista->viewport());
    // Watched once what it places over the list exists.
    m_lista->viewport()->installEventFilter(this);

    // 9. The engine's busy row.
    m_filaBuscando = new QWidget(m_columna);
    auto* buscando = new QHBoxLayout(m_filaBuscando);
    buscando->setContentsMargins(0, 4, 0, 0);
    buscando->setSpacing(6);
    buscando->addStretch(1);
    buscando->addWidget(new Girando(16, m_filaBuscando));
    m_textoBuscando = new QLabel(m_filaBuscando);
    ponerLetra(m_textoBuscando, 11);
    colorSecundario(m_textoBuscando);
    buscando->addWidget(m_textoBuscando);
    buscando->addStretch(1);
    v->addWidget(m_filaBuscando);

    // 10. The hint.
    m_pista = new QLabel(m_columna);
    m_pista->setAlignment(Qt::AlignCenter);
    m_pista->setContentsMargins(4, 4, 4, 4);
    ponerLetra(m_pista, 10.5);
    colorSecundario(m_pista);
    v->addWidget(m_pista);

    // 11. The requests pane, when its part lends it.
    m_divisor = new DivisorPeticiones(m_m.prefs, m_columna);
    v->addWidget(m_divisor);
    // The pane gets a callback instead of the window: a request chosen there arrives at
    // buscarPeticion and becomes a search in this column.
    if (PeticionesColumna* pet = m_m.vecinos.peticiones.get())
        m_panelPet = pet->crearPanel([this](const PeticionBuscada& p) { buscarPeticion(p); });
    if (m_panelPet)
        v->addWidget(m_panelPet);
    // The preference may hold a height from before, and its signal would not come until the next
    // change.
    ajustarAltoPeticiones();

    // 12. The mini player while the bridge is not connected.
    m_lineaMini = linea(m_columna);
    v->addWidget(m_lineaMini);
    // As with the queue, an empty factory or a null result leaves the column without the player.
    m_mini = m_m.mini ? m_m.mini() : nullptr;
    if (m_mini)
        v->addWidget(m_mini);

    // No pointer is kept and no layout places it; it depends on the column given as its parent.
    new NotaFlotante(m_columna);
}

QSize VentanaCompanero::minimumSizeHint() const
{
    return {kAnchoMinimo, kAltoMinimo};
}

QSize VentanaCompanero::sizeHint() const
{
    // The width is fixed, while the height is what the layout asks for and at least 420: a layout
    // that wants 380 gives 420, one that wants 600 gives 600.
    return {kAnchoIdeal, std::max(kAltoMinimo, QWidget::sizeHint().height())};
}

// Also runs from the constructor, before the window is shown, and can run again without a real
// change of layout; both cases have to leave the stack with a valid page.
void VentanaCompanero::elegirLayout()
{
    if (m_m.modo.ancho()) {
        // The wide layout takes over: the column's tab, text and list are forgotten.
        m_col->olvidar();
        // An existing wide layout is kept if the signal repeats, so its contents are not lost.
        if (!m_ancho) {
            Pieza* pieza = m_m.vecinos.ancho.get();
            m_ancho = pieza ? pieza->crear() : nullptr;
            // An empty widget takes the place of a missing part, so the stack has a page to show
            // and m_ancho still marks the wide mode.
            if (!m_ancho)
                m_ancho = new QWidget();
            m_pila->addWidget(m_ancho);
        }
        m_pila->setCurrentWidget(m_ancho);
        return;
    }
    if (m_ancho) {
        // Taken out of the stack before it is released, so the stack does not hold on to a widget
        // on its way out.
        m_pila->removeWidget(m_ancho);
        // The wide layout's own switch may be what changed the layout.
        soltarWidget(m_ancho);
        m_ancho = nullptr;
    }
    m_pila->setCurrentWidget(m_columna);
    // Before the first show the column is left at rest; showEvent starts it and gives the field
    // the focus.
    if (m_visible) {
        m_col->mostrar();
        m_buscador->setFocus(Qt::OtherFocusReason);
    }
}

void VentanaCompanero::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // The window system also sends a show event when a minimised window returns. hideEvent left
    // m_visible set in that case, so the column is not started a second time.
    if (m_visible)
        return;
    m_visible = true;
    // In the wide layout the column stays at rest; elegirLayout starts it on the way back.
    if (!m_m.modo.ancho()) {
        m_col->mostrar();
        m_buscador->setFocus(Qt::OtherFocusReason);
    }
}

void VentanaCompanero::hideEvent(QHideEvent* evento)
{
    QWidget::hideEvent(evento);
    // A spontaneous hide comes from the window system, as when minimising. The column goes on
    // working then, and stops when the program itself hides the window.
    if (evento->spontaneous())
        return;
    m_visible = false;
    m_col->ocultar();
}

void VentanaCompanero::changeEvent(QEvent* evento)
{
    QWidget::changeEvent(evento);
    if (evento->type() == QEvent::LanguageChange)
        textos();
}

void VentanaCompanero::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    colocarCentro();
}

bool VentanaCompanero::eventFilter(QObject* objeto, QEvent* evento)
{
    // The viewport can change size while the window does not, for example when the requests pane
    // opens, and resizeEvent would miss that. The event is passed on and not consumed.
    if (objeto == m_lista->viewport() && evento->type() == QEvent::Resize)
        colocarCentro();
    return QWidget::eventFilter(objeto, evento);
}

void VentanaCompanero::colocarCentro()
{
    // A resize while the column is still being built finds nothing to place yet.
    if (!m_lista || !m_vacio || !m_girando)
        return;
    const QRect r = m_lista->viewport()->rect();
    // The text gets the viewport's width less 16 on each side, so 300 leaves 268 for its wrapped
    // lines.
    m_vacio->setGeometry(r.adjusted(16, 0, -16, 0));
    const QSize g = m_girando->sizeHint();
    // The spinner's corner is the centre less half its size: in a viewport of 300 by 200 the
    // centre is (149, 99), and a 20 by 20 spinner starts at (139, 89).
    m_girando->setGeometry(QRect(r.center() - QPoint(g.width() / 2, g.height() / 2), g));
}

// Runs at construction, on a language change and when the keep-on-top preference changes. It ends
// with two other slots because they also set translated texts.
void VentanaCompanero::textos()
{
    m_logo->setPixmap(logoRedondeado(24, 5, devicePixelRatioF()));
    m_buscador->setPlaceholderText(m_m.ostrial ? L("Busca en tu música") : L("Buscar en Pool, Fonarium y Cinarium"));
    const bool encima = m_m.modo.encima();
    m_encima->setIcon(encima ? iconos::icono("pin.fill", colores::pool()) : iconos::icono("pin", secundario(this)));
    m_encima->setToolTip(encima ? L("Siempre encima: sí") : L("Siempre encima: no"));
    // Has to match the order in which construir made the buttons, or the tabs would carry each
    // other's names.
    const QList<ColumnaCompa::Vista> vistas{ColumnaCompa::Vista::hot, ColumnaCompa::Vista::nuevos, ColumnaCompa::Vista::buscar};
    for (int i = 0; i < m_pestanas.size(); ++i)
        m_pestanas.at(i)->setText(ColumnaCompa::nombre(vistas.at(i)));
    m_textoBuscando->setText(L("Buscando en la Fonarium y la Cinarium…"));
    alCambiarEstado();
    alCambiarVDJ();
}

void VentanaCompanero::alCambiarVista()
{
    const int i = static_cast<int>(m_col->vista());
    // A view whose number lies beyond the buttons checks none of them. This relies on the enum's
    // values following the order of the tabs.
    if (i < m_pestanas.size())
        m_pestanas.at(i)->setChecked(true);
    alCambiarEstado();
}

void VentanaCompanero::alCambiarEstado()
{
    const bool cargando = m_col->cargando();
    m_girando->setVisible(cargando);
    m_vacio->setText(m_col->textoVacio());
    // Loading hides the message even when there are no tracks, so the spinner and the empty text
    // are never shown together.
    m_vacio->setVisible(!cargando && m_col->temas().isEmpty());
    // The search may go on after the user changes tab; its row is hidden there and returns with
    // the search tab if the work has not ended.
    m_filaBuscando->setVisible(m_col->buscandoZenobra() && m_col->vista() == ColumnaCompa::Vista::buscar);
}

void VentanaCompanero::alCambiarVDJ()
{
    // Running and connected are separate states. While VirtualDJ is open but its bridge is not
    // connected, both its queue and the mini player are visible.
    const bool abierto = m_m.vdj.abierto();
    for (QWidget* w : {m_colaArriba, m_cola, m_colaAbajo}) {
        if (w)
            w->setVisible(abierto);
    }
    const bool conectado = m_m.vdj.conectado();
    m_pista->setText(conectado ? L("Doble clic carga en el deck libre · ⋮⋮ arrastra al deck")
                               : L("Doble clic toca · ↓ baja · ⋮⋮ arrastra al deck"));
    for (QWidget* w : {m_lineaMini, m_mini}) {
        if (w)
            w->setVisible(!conectado);
    }
}

void VentanaCompanero::alCambiarPeticiones()
{
    PeticionesColumna* pet = m_m.vecinos.peticiones.get();
    // The panel can be missing even when its part is lent, since crearPanel may return null. The
    // divider follows the same condition, so it never stands without a pane to resize.
    const bool ver = pet && pet->abierto() && !m_m.ostrial && m_panelPet;
    m_divisor->setVisible(ver);
    if (m_panelPet)
        m_panelPet->setVisible(ver);
}

void VentanaCompanero::ajustarAltoPeticiones()
{
    if (!m_panelPet)
        return;
    // The divider limits what it writes, but a stored value may come from elsewhere, so the
    // minimum is applied here as well. The cast drops the fraction: 240.7 gives 240.
    const double alto = std::max(m_m.prefs.valor(claves::companeroPeticionesAlto), DivisorPeticiones::kMinimo);
    m_panelPet->setFixedHeight(static_cast<int>(alto));
}

// The title wins over the free text, and the artist is added only to a title. A karaoke request
// titled "Luna" by "Mar" gives "karaoke Luna Mar", while the title "Luna (Karaoke)" gets no second
// word because the search for it ignores case. With no title, the free text is used and the artist
// is left out.
QString VentanaCompanero::textoBusqueda(const PeticionBuscada& p)
{
    QString texto = p.cancion;
    if (!p.titulo.isEmpty()) {
        QStringList partes{p.titulo};
        if (!p.artista.isEmpty())
            partes << p.artista;
        texto = partes.join(u' ');
    }
    if (p.karaoke && !texto.contains(QLatin1String("karaoke"), Qt::CaseInsensitive))
        texto = QStringLiteral("karaoke ") + texto;
    return texto;
}

void VentanaCompanero::buscarPeticion(const PeticionBuscada& p)
{
    const QString texto = textoBusqueda(p);
    // The text is set before the view, so the search tab opens with the request's words already in
    // place. The field itself is filled through qChanged.
    m_col->setQ(texto);
    m_col->setVista(ColumnaCompa::Vista::buscar);
}

QString VentanaCompanero::textoVacio() const
{
    // isVisibleTo asks whether the label would show if the column did, so the answer holds even
    // while the window is hidden or the wide layout is on top. A hidden message counts as no
    // message.
    return m_vacio->isVisibleTo(m_columna) ? m_vacio->text() : QString();
}

bool VentanaCompanero::girando() const
{
    // Judged against the column, for the same reason as the empty text.
    return m_girando->isVisibleTo(m_columna);
}

bool VentanaCompanero::filaBuscando() const
{
    return m_filaBuscando->isVisibleTo(m_columna);
}

QString VentanaCompanero::pista() const
{
    return m_pista->text();
}
