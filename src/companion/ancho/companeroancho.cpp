/*
 * Arranges the wide companion as a column, with the deck strip, an optional notice and an optional
 * console above a row where the tree, list and side panel share the width. repartir computes that
 * share as pure arithmetic and colocar applies it, while ajustarAlto settles the heights and the
 * form of the console. Preferences are the shared state: a divider only writes its width, and the
 * change signal leads back to colocar. The chosen folder and search text live here too; changing
 * them announces listaCambiada first and then loads, but only while the layout is visible.
 */
#include "companion/ancho/companeroancho.h"

#include "app/avisos.h"
#include "app/claves.h"
#include "app/estadovecinos.h"
#include "app/idioma.h"
#include "app/preferencias.h"
#include "companion/ancho/franjadecks.h"
#include "companion/ancho/sideview.h"
#include "companion/ancho/vecinosancho.h"
#include "companion/ancho/verpaneles.h"
#include "base/programa.h"
#include "companion/modo.h"
#include "companion/navegador/arbolcompa.h"
#include "companion/navegador/listacompa.h"
#include "companion/navegador/vistas/arbolcarpetas.h"
#include "companion/navegador/vistas/listacentro.h"
#include "console/vistas/consolavdj.h"
#include "playlists/copiasplaylists.h"
#include "playlists/misplaylists.h"
#include "tracks/notaflotante.h"
#include "ui/colores.h"
#include "ui/letras.h"
#include "ui/pieza.h"

#include <QEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QFrame* linea(QWidget* padre)
{
    auto* l = new QFrame(padre);
    l->setFrameShape(QFrame::HLine);
    l->setFixedHeight(1);
    return l;
}

} // namespace

// --- Divisor ------------------------------------------------------------------------------------

Divisor::Divisor(Preferencias& prefs, const Clave<double>& clave, double signo, double minimo,
                 std::function<double()> maximo, QWidget* parent)
    : QWidget(parent)
    , m_prefs(prefs)
    , m_clave(clave)
    , m_signo(signo)
    , m_minimo(minimo)
    , m_maximo(std::move(maximo))
{
    setCursor(Qt::SizeHorCursor);
    setFixedWidth(kAncho);
}

// `signo` is +1 for a pane left of its divider and -1 for one to its right: 300 dragged by 40 with
// -1 gives 260. The maximum is applied last, so it wins when a narrow row puts it below the
// minimum; std::clamp would be undefined in that case.
double Divisor::ancho(double inicio, double signo, double dx, double minimo, double maximo)
{
    return std::min(std::max(inicio + signo * dx, minimo), maximo);
}

void Divisor::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(255, 255, 255, qRound(0.07 * 255)));
}

void Divisor::mousePressEvent(QMouseEvent* evento)
{
    // The stored position doubles as the pressed flag: without it, mouseMoveEvent ignores the
    // movement.
    if (evento->button() == Qt::LeftButton)
        m_xPulsado = evento->position().x();
}

void Divisor::mouseMoveEvent(QMouseEvent* evento)
{
    if (!m_xPulsado)
        return;
    const double dx = evento->position().x() - *m_xPulsado;
    // A drag starts after one point of movement.
    if (!m_inicio && std::abs(dx) < 1)
        return;
    // The starting width is read only once the threshold is passed, so a plain click writes no
    // preference.
    if (!m_inicio)
        m_inicio = m_prefs.valor(m_clave);
    // The maximum is asked for on every move because it depends on the row's current width.
    m_prefs.fijar(m_clave, ancho(*m_inicio, m_signo, dx, m_minimo, m_maximo()));
}

// Clearing both values ends the drag and makes the next one read its starting width afresh.
void Divisor::mouseReleaseEvent(QMouseEvent*)
{
    m_xPulsado.reset();
    m_inicio.reset();
}

// --- PestanitaVertical ----------------------------------------------------------------------------

PestanitaVertical::PestanitaVertical(const char* texto, QWidget* parent) : QAbstractButton(parent), m_texto(texto)
{
    setFixedSize(14, 64);
    setFont(letras::conPuntos(font(), 10.5, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    ayuda();
}

// Translated on each call, so the painted title and a rebuilt tooltip both use the current
// language.
QString PestanitaVertical::titulo() const
{
    return L(m_texto);
}

// Only the tooltip depends on this flag; the tab is painted the same open or closed.
void PestanitaVertical::setAbierta(bool abierta)
{
    m_abierta = abierta;
    ayuda();
}

void PestanitaVertical::ayuda()
{
    setToolTip(m_abierta ? L("Esconder %@", titulo()) : L("Mostrar %@", titulo()));
}

void PestanitaVertical::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath fondo;
    fondo.addRoundedRect(QRectF(rect()), 3, 3);
    p.fillPath(fondo, QColor(255, 255, 255, qRound(0.12 * 255)));
    p.setPen(palette().color(QPalette::PlaceholderText));
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(90);
    // After moving the origin to the centre and turning 90 degrees, the text runs down the tab, so
    // width and height swap: a 14 by 64 tab draws into a rectangle 64 wide and 14 high, starting
    // at (-32, -7).
    p.drawText(QRectF(-height() / 2.0, -width() / 2.0, height(), width()), Qt::AlignCenter, titulo());
}

void PestanitaVertical::changeEvent(QEvent* evento)
{
    // The tooltip is stored text and has to be rebuilt; the title is looked up whenever it is
    // painted.
    if (evento->type() == QEvent::LanguageChange)
        ayuda();
    QAbstractButton::changeEvent(evento);
}

// --- CompaneroAncho -------------------------------------------------------------------------------

double CompaneroAncho::disponible(double W)
{
    return std::max(W - 260, 200.0);
}

// Works only from its arguments, so colocar and sidePlegado reach the same answer for the same
// row. The tree keeps its stored width when the list or side panel stands beside it, and the side
// panel keeps its own only beside the list. Whatever has no stored width to keep shares the rest
// equally.
CompaneroAncho::Reparto CompaneroAncho::repartir(double W, bool verCarpetas, bool verLista, bool verSide,
                                                 double anchoCarpetas, double anchoSide)
{
    // Narrow, the side panel folds to its tab before the list gets too narrow (the tree and the list
    // fit in the narrowest row).
    const double minimos = 2 * kPestanita + 2 * Divisor::kAncho + (verCarpetas ? kMinCarpetas : 0) + kMinSide;
    // The test uses the minimum widths, not the stored ones, so panes shrink before the side panel
    // folds. If those minimums added up to 600 and the list needed 300, a row of 900 would keep
    // the panel and one of 899 would fold it.
    const bool plegadoSide = verLista && verSide && W - minimos < kMinLista;
    // From here on a folded panel counts as absent, so it gets no width and no divider in the
    // result.
    verSide = verSide && !plegadoSide;
    const double A = disponible(W);
    Reparto r;
    r.sidePlegado = plegadoSide;
    r.lista = verLista;
    // The gap also appears beside a tree shown alone. Both are then flexible: with 972 left after
    // the tabs, each gets 486.
    r.hueco = !verLista && !verSide;
    r.divArbol = verCarpetas && (verLista || verSide);
    r.divSide = verSide && (verLista || verCarpetas);
    double fijo = 2 * kPestanita + (r.divArbol ? Divisor::kAncho : 0) + (r.divSide ? Divisor::kAncho : 0);
    int flexibles = 0;
    const bool arbolFijo = verCarpetas && (verLista || verSide);
    const bool sideFijo = verSide && verLista;
    if (arbolFijo) {
        r.arbol = std::min(A, anchoCarpetas);
        fijo += r.arbol;
    } else if (verCarpetas) {
        ++flexibles;
    }
    if (sideFijo) {
        r.side = std::min(A, anchoSide);
        fijo += r.side;
    } else if (verSide) {
        ++flexibles;
    }
    if (r.lista || r.hueco)
        ++flexibles;
    // At least one part is flexible in each combination: the list, the gap, or a side panel shown
    // without the list. The lower limit keeps a very narrow row from giving negative widths.
    const double libre = flexibles > 0 ? std::max(0.0, W - fijo) / flexibles : 0;
    if (verCarpetas && !arbolFijo)
        r.arbol = libre;
    if (verSide && !sideFijo)
        r.side = libre;
    if (r.lista || r.hueco)
        r.centro = libre;
    // The panes beside the list narrow toward their minimums, the side panel first, to leave it its own.
    if (r.lista && W - fijo < kMinLista) {
        // With the list shown the other panes are fixed: what they take beyond the row counts too.
        r.centro = W - fijo;
        // Moves width from a pane to the list, never taking the pane below its minimum or giving
        // more than the list lacks. If the list needs 300 and has 180, a side panel of 400 with a
        // minimum of 350 gives 50; the list reaches 230 and the tree is then asked for the other
        // 70.
        const auto ceder = [&](double& ancho, double minimo) {
            const double d = std::clamp(kMinLista - r.centro, 0.0, std::max(0.0, ancho - minimo));
            ancho -= d;
            r.centro += d;
        };
        if (sideFijo)
            ceder(r.side, kMinSide);
        if (arbolFijo)
            ceder(r.arbol, kMinCarpetas);
        // With both panes at their minimums the list may still fall short of its own, but its
        // width cannot be negative.
        r.centro = std::max(0.0, r.centro);
    }
    return r;
}

// Supplies functions that create the parts rather than the parts themselves, because each needs
// the finished layout as parent and signal target. construir calls them, except for the console's,
// which waits until it is wanted.
CompaneroAncho::Modelos CompaneroAncho::Modelos::delPrograma()
{
    VecinosAncho* v = VecinosAncho::delPrograma();
    Pieza* aviso = v ? v->avisoPlugin.get() : nullptr;
    // The values follow the order of the fields; the eight empty functions are assigned by name
    // below. Any left empty is tested before it is called, so a layout can be built with some
    // parts missing.
    Modelos m{Preferencias::shared(), Modo::shared(), Avisos::shared(), {}, {}, {}, {}, {}, {}, {}, {}};
    m.franja = [](CompaneroAncho& yo) { return new FranjaDecks(&yo); };
    if (aviso)
        m.aviso = [aviso](CompaneroAncho&) { return aviso->crear(); };
    m.consola = [](CompaneroAncho& yo) { return new ConsolaVDJ(&yo); };
    m.arbol = [](CompaneroAncho& yo) {
        auto* a = new ArbolCarpetas(ArbolCompa::shared(), Preferencias::shared(), &yo);
        ModeloArbolCompa* modelo = &a->modelo();
        // The member's playlists and the likes' count, as they change.
        MisPlaylists* mis = Programa::buscar<MisPlaylists>();
        CopiasPlaylists* copias = Programa::buscar<CopiasPlaylists>();
        // Both models are needed to follow the playlists; when either is absent the tree is still
        // created, just without those updates.
        if (mis && copias)
            modelo->seguir(*mis, *copias, EstadoVecinos::shared());
        QObject::connect(modelo, &ModeloArbolCompa::seleccionChanged, &yo,
                         [&yo, modelo] { yo.setNodo(modelo->seleccion()); });
        return a;
    };
    m.centro = [](CompaneroAncho& yo) {
        auto* l = new ListaCentro(ModelosCentro::delPrograma(), &yo);
        // The text belongs to the layout (a request's lookup writes it too); the list shows it.
        QObject::connect(l, &ListaCentro::qCambiada, &yo, &CompaneroAncho::setQ);
        // Using the list as context drops the connection when it is deleted, as ponerCentro does.
        // The signal also comes for text changes alone, hence the test before showing the folder
        // again.
        QObject::connect(&yo, &CompaneroAncho::listaCambiada, l, [&yo, l] {
            if (l->nodo() != yo.nodo())
                l->mostrar(yo.nodo());
            l->setQ(yo.q());
        });
        return l;
    };
    m.side = [](CompaneroAncho& yo) {
        // Searching from a request in the side panel looks its track up in this layout's list.
        SideView::Modelos sm = SideView::Modelos::delPrograma();
        sm.buscar = [&yo](const PeticionBuscada& p) { yo.buscarPeticion(p); };
        return new SideView(sm, &yo);
    };
    m.cargar = [](std::optional<NodoCompa> nodo, QString q) { ListaCompa::shared().cargar(nodo, q); };
    m.cancelar = [] { ListaCompa::shared().cancelar(); };
    return m;
}

CompaneroAncho::CompaneroAncho(QWidget* parent) : CompaneroAncho(Modelos::delPrograma(), parent)
{
}

// The parts are built before the preferences are connected, since the handlers move those parts.
// The two direct calls at the end apply the stored values, for which no change signal comes.
CompaneroAncho::CompaneroAncho(const Modelos& m, QWidget* parent) : QWidget(parent), m_m(m)
{
    setMinimumSize(kAnchoMinimo, kAltoMinimo);
    construir();
    for (const Clave<bool>* c : {&claves::compaVerCarpetas, &claves::compaVerLista, &claves::compaVerSide})
        connect(&m_m.prefs.cambios(*c), &CambioPreferencia::cambio, this, &CompaneroAncho::colocar);
    for (const Clave<double>* c : {&claves::compaAnchoCarpetas, &claves::compaAnchoSide})
        connect(&m_m.prefs.cambios(*c), &CambioPreferencia::cambio, this, &CompaneroAncho::colocar);
    connect(&m_m.prefs.cambios(claves::compaVerDecks), &CambioPreferencia::cambio, this,
            &CompaneroAncho::actualizarConsola);
    // Asking for the side panel (the strip's switch or its requests badge) while it is folded
    // opens it over the list: the member wants to see it.
    connect(&m_m.prefs.cambios(claves::compaVerSide), &CambioPreferencia::cambio, this, [this] {
        if (m_m.prefs.valor(claves::compaVerSide))
            abrirSiPlegado();
    });
    connect(&m_m.prefs.cambios(claves::compaSide), &CambioPreferencia::cambio, this, &CompaneroAncho::abrirSiPlegado);
    connect(&m_m.prefs.cambios(claves::companeroTapar), &CambioPreferencia::cambio, this,
            &CompaneroAncho::actualizarConsola);
    actualizarConsola();
    colocar();
}

CompaneroAncho::~CompaneroAncho() = default;

// Adds the parts from top to bottom; a missing factory is replaced by an empty widget, so later
// code need not test the panes for null. The console's line is created but kept out of the column
// until actualizarConsola inserts it together with the console. The row has no layout of its own:
// colocar places its children by hand.
void CompaneroAncho::construir()
{
    m_capa = new QVBoxLayout(this);
    m_capa->setContentsMargins(0, 0, 0, 0);
    m_capa->setSpacing(0);
    m_franja = m_m.franja ? m_m.franja(*this) : new QWidget(this);
    m_capa->addWidget(m_franja);
    if (m_m.aviso) {
        QWidget* aviso = m_m.aviso(*this);
        m_aviso = aviso;
        auto* marco = new QVBoxLayout;
        marco->setContentsMargins(10, 6, 10, 6);
        marco->addWidget(aviso);
        m_capa->addLayout(marco);
    }
    m_capa->addWidget(linea(this));
    m_lineaConsola = linea(this);

    m_fila = new QWidget(this);
    m_fila->setMinimumHeight(kAltoFila);
    m_arbol = m_m.arbol ? m_m.arbol(*this) : new QWidget;
    m_arbol->setParent(m_fila);
    // The sign is +1 because the tree lies to the left, so dragging right widens it; the side
    // panel's divider uses -1 for the opposite reason.
    m_divArbol = new Divisor(m_m.prefs, claves::compaAnchoCarpetas, +1, kMinCarpetas,
                             [this] { return disponible(m_fila->width()); }, m_fila);
    m_tabCarpetas = new PestanitaVertical(QT_TRID_NOOP("carpetas"), m_fila);
    connect(m_tabCarpetas, &QAbstractButton::clicked, this, [this] { alternar(claves::compaVerCarpetas); });
    m_centro = m_m.centro ? m_m.centro(*this) : new QWidget;
    m_centro->setParent(m_fila);
    m_hueco = new QWidget(m_fila);
    m_tabSide = new PestanitaVertical(QT_TRID_NOOP("lateral"), m_fila);
    connect(m_tabSide, &QAbstractButton::clicked, this, &CompaneroAncho::pulsarPestanitaSide);
    m_divSide = new Divisor(m_m.prefs, claves::compaAnchoSide, -1, kMinSide,
                            [this] { return disponible(m_fila->width()); }, m_fila);
    m_side = m_m.side ? m_m.side(*this) : new QWidget;
    m_side->setParent(m_fila);
    // Open over the list, the panel hides what lies under it.
    m_side->setAutoFillBackground(true);
    QPalette paleta = m_side->palette();
    paleta.setColor(QPalette::Window, colores::fondo());
    m_side->setPalette(paleta);
    m_capa->addWidget(m_fila, 1);

    // The floating note lies over the top of the layout.
    new NotaFlotante(this, m_m.avisos);

    // Watched once every part is in: adding the notice's layout and the panes reparents them, which
    // already sends the events these filters answer with the parts below them.
    m_fila->installEventFilter(this);
    // The notice comes and goes with the plugin's state: the console makes room for it.
    if (m_aviso)
        m_aviso->installEventFilter(this);
    // Must come last: colocar, ajustarAlto and sidePlegado return early until it is set, so events
    // sent during construction cannot reach parts that do not exist yet.
    m_construido = true;
}

// Takes ownership of `centro` and deletes the previous widget at once, so pointers to the old one
// must not be used afterwards. A reparented widget is hidden and has no place in the row until
// colocar gives it both.
void CompaneroAncho::ponerCentro(QWidget* centro)
{
    delete m_centro;
    m_centro = centro;
    m_centro->setParent(m_fila);
    colocar();
}

void CompaneroAncho::alternar(const Clave<bool>& clave)
{
    VerPaneles::alternar(m_m.prefs, clave, true);
}

// Computed afresh from the row and the preferences instead of remembered, so a handler gets the
// right answer even if colocar has not yet run for the new value.
bool CompaneroAncho::sidePlegado() const
{
    if (!m_construido)
        return false;
    return repartir(m_fila->width(), m_m.prefs.valor(claves::compaVerCarpetas), m_m.prefs.valor(claves::compaVerLista),
                    m_m.prefs.valor(claves::compaVerSide), m_m.prefs.valor(claves::compaAnchoCarpetas),
                    m_m.prefs.valor(claves::compaAnchoSide))
        .sidePlegado;
}

void CompaneroAncho::pulsarPestanitaSide()
{
    // Folded, the panel is still on: the tab shows or folds it, and only the strip's switch turns
    // it off.
    if (sidePlegado()) {
        m_sideEncima = !m_sideEncima;
        colocar();
        return;
    }
    alternar(claves::compaVerSide);
}

// With the side panel switched off repartir does not report it as folded, so choosing another of
// its sections then opens nothing.
void CompaneroAncho::abrirSiPlegado()
{
    if (m_sideEncima || !sidePlegado())
        return;
    m_sideEncima = true;
    colocar();
}

// The console is created the first time it is wanted and kept from then on; later changes only
// show or hide it, which ajustarAlto decides from m_verConsola and the room available.
void CompaneroAncho::actualizarConsola()
{
    m_verConsola = m_m.prefs.valor(claves::compaVerDecks) && m_m.modo.tapar() == QStringLiteral("todo");
    if (m_verConsola && !m_consola && m_m.consola) {
        m_consola = m_m.consola(*this);
        const int en = m_capa->indexOf(m_fila);
        m_capa->insertWidget(en, m_consola);
        m_capa->insertWidget(en + 1, m_lineaConsola);
        // The factory may return some other widget; only a ConsolaVDJ can report that its height
        // changed.
        if (auto* c = qobject_cast<ConsolaVDJ*>(m_consola.data()))
            connect(c, &ConsolaVDJ::altoCambiado, this, &CompaneroAncho::ajustarAlto);
    }
    ajustarAlto();
}

// Adds up what the fixed parts need, sets the window's minimum height from it and gives the
// console what remains. It must run again whenever the height, the notice or the console's own
// needs change.
void CompaneroAncho::ajustarAlto()
{
    if (!m_construido)
        return;
    // The strip, the notice and the lines keep their heights and the panes theirs.
    int fijo = 0;
    for (int i = 0; i < m_capa->count(); ++i) {
        QLayoutItem* item = m_capa->itemAt(i);
        QWidget* w = item->widget();
        // The console and its line are left out because they depend on the remainder computed
        // below, and the row because it counts as kAltoFila. Hidden widgets make their layout
        // items empty, so a hidden notice takes no height.
        if ((m_consola && w == m_consola) || w == m_lineaConsola || w == m_fila || item->isEmpty())
            continue;
        // An item whose text wraps needs more height in a narrow window, so it is asked for the
        // height at the current width.
        fijo += item->hasHeightForWidth() ? item->heightForWidth(width()) : item->sizeHint().height();
    }
    // With the notice shown the layout may need more than its least: the window grows rather than
    // the panes shrinking under theirs.
    setMinimumHeight(std::max(kAltoMinimo, fijo + kAltoFila));
    if (!m_consola) {
        m_lineaConsola->setVisible(false);
        return;
    }
    bool ver = m_verConsola;
    int alto = 0;
    if (ver) {
        // The console takes what is left, without its waveforms when they do not fit, then the
        // decks alone, else not at all.
        fijo += std::min(m_lineaConsola->sizeHint().height(), m_lineaConsola->maximumHeight());
        // For example, a height of 900 with 200 fixed and a row of 400 leaves 300 for the console.
        const int resto = height() - fijo - kAltoFila;
        if (auto* c = qobject_cast<ConsolaVDJ*>(m_consola.data())) {
            using Forma = ConsolaVDJ::Forma;
            // Larger forms are tried first and this one is the fallback. With 300 left, an entire
            // console of 350 is refused and one of 260 without waveforms is taken.
            Forma forma = Forma::soloDecks;
            for (const Forma f : {Forma::entera, Forma::sinOndas})
                if (c->altoPara(width(), f) <= resto) {
                    forma = f;
                    break;
                }
            c->setForma(forma);
            alto = c->altoPara(width(), forma);
        } else {
            alto = m_consola->sizeHint().height();
        }
        // The fallback was chosen without measuring it, so it is checked here: decks needing 120
        // with only 100 left hide the console.
        ver = alto <= resto;
    }
    if (ver)
        m_consola->setFixedHeight(alto);
    m_consola->setVisible(ver);
    m_lineaConsola->setVisible(ver);
}

// Places the row's children from left to right according to repartir. It does nothing but read
// preferences and set geometry, so it can be called after any change.
void CompaneroAncho::colocar()
{
    if (!m_construido)
        return;
    const bool verC = m_m.prefs.valor(claves::compaVerCarpetas);
    const bool verL = m_m.prefs.valor(claves::compaVerLista);
    const bool verS = m_m.prefs.valor(claves::compaVerSide);
    const Reparto r = repartir(m_fila->width(), verC, verL, verS, m_m.prefs.valor(claves::compaAnchoCarpetas),
                               m_m.prefs.valor(claves::compaAnchoSide));
    const int alto = m_fila->height();
    int x = 0;
    // `x` is the running left edge and advances only past what is shown, so the calls below must
    // follow the visual order. A nonzero `margen` keeps the widget's own size and centres it
    // vertically: a tab 64 high in a row of 400 sits at 168.
    const auto poner = [&](QWidget* w, bool ver, double ancho, int margen = 0) {
        w->setVisible(ver);
        if (!ver)
            return;
        const int a = std::max(0, qRound(ancho));
        if (margen)
            w->setGeometry(x + margen, (alto - w->height()) / 2, w->width(), w->height());
        else
            w->setGeometry(x, 0, a, alto);
        x += a;
    };
    const bool arbol = verC;
    const bool side = verS && !r.sidePlegado;
    // Opened over the list only while folded: a row wide enough takes it back, and it starts
    // folded the next time the row narrows.
    if (!r.sidePlegado)
        m_sideEncima = false;
    const bool encima = r.sidePlegado && m_sideEncima;
    poner(m_arbol, arbol, r.arbol);
    poner(m_divArbol, r.divArbol, Divisor::kAncho);
    poner(m_tabCarpetas, true, kPestanita, 1);
    poner(m_centro, r.lista, r.centro);
    poner(m_hueco, r.hueco, r.centro);
    // Kept before the next calls move `x` on, because the panel opened over the list is measured
    // back from this tab.
    const int pestanita = x;
    poner(m_tabSide, true, kPestanita, 1);
    poner(m_divSide, r.divSide || encima, Divisor::kAncho);
    // Folded, r.side is 0: this call then only makes the panel visible, and the block below gives
    // it its real geometry.
    poner(m_side, side || encima, r.side);
    if (encima) {
        // Left of its tab, so a second click at the same place folds it; its divider still sets
        // its width.
        const double maximo = std::min(disponible(m_fila->width()), double(pestanita - Divisor::kAncho));
        const int ancho = qRound(std::min(std::max(m_m.prefs.valor(claves::compaAnchoSide), kMinSide), maximo));
        m_side->setGeometry(pestanita - ancho, 0, ancho, alto);
        m_divSide->setGeometry(pestanita - ancho - Divisor::kAncho, 0, Divisor::kAncho, alto);
        // Siblings stack in the order they joined the row, so a centre added later by ponerCentro
        // would otherwise cover the divider and the panel.
        m_divSide->raise();
        m_side->raise();
    }
    m_tabCarpetas->setAbierta(arbol);
    m_tabSide->setAbierta(side || encima);
}

// Identifies a load by folder and text together; with no folder and the text "queen" it is
// "nil|queen".
QString CompaneroAncho::clave() const
{
    return (m_nodo ? m_nodo->descripcion() : QStringLiteral("nil")) + u'|' + m_q;
}

// An unchanged folder is ignored, so selecting it again neither reloads nor brings back a list the
// member has hidden. The list hears of the new folder before its load starts.
void CompaneroAncho::setNodo(const std::optional<NodoCompa>& nodo)
{
    if (nodo == m_nodo)
        return;
    m_nodo = nodo;
    // Choosing a folder shows the list.
    if (!m_m.prefs.valor(claves::compaVerLista))
        m_m.prefs.fijar(claves::compaVerLista, true);
    Q_EMIT listaCambiada();
    cargarSiCambio();
}

void CompaneroAncho::setQ(const QString& q)
{
    if (q == m_q)
        return;
    m_q = q;
    Q_EMIT listaCambiada();
    cargarSiCambio();
}

// Sets folder and text directly instead of through setNodo and setQ, so the pair produces one
// announcement and one load, not a first load with the old text. A request without karaoke clears
// the folder.
void CompaneroAncho::buscarPeticion(const PeticionBuscada& p)
{
    m_nodo = p.karaoke ? std::optional<NodoCompa>(NodoCompa::de(NodoCompa::Caso::karaoke)) : std::nullopt;
    // A title "Vivir" with artist "Ana" searches for "Vivir Ana"; without a title, `cancion` is
    // used and the artist is left out.
    if (!p.titulo.isEmpty()) {
        QStringList partes{p.titulo};
        if (!p.artista.isEmpty())
            partes << p.artista;
        m_q = partes.join(u' ');
    } else {
        m_q = p.cancion;
    }
    m_m.prefs.fijar(claves::compaVerLista, true);
    Q_EMIT listaCambiada();
    cargarSiCambio();
}

void CompaneroAncho::cargarSiCambio()
{
    // Hidden, nothing is loaded, but m_nodo and m_q keep the latest choice for showEvent to pick
    // up.
    if (!isVisible())
        return;
    const QString k = clave();
    if (m_cargada == k)
        return;
    // Recorded before the call, so a repeated request for the same folder and text during the load
    // does not start it again.
    m_cargada = k;
    if (m_m.cargar)
        m_m.cargar(m_nodo, m_q);
}

void CompaneroAncho::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // The widget already counts as visible here, so cargarSiCambio goes ahead with whatever was
    // chosen while it was hidden.
    cargarSiCambio();
}

void CompaneroAncho::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // Only the heights are settled here; a new width reaches the panes through the row's own
    // resize event in eventFilter.
    ajustarAlto();
}

void CompaneroAncho::hideEvent(QHideEvent* evento)
{
    QWidget::hideEvent(evento);
    // The load runs while the layout is shown; showing it again loads anew.
    m_cargada.reset();
    if (m_m.cancelar)
        m_m.cancelar();
}

void CompaneroAncho::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), colores::fondo());
}

// Watches two children without consuming their events. The row's resize redistributes the panes,
// and the notice's changes redistribute the height.
bool CompaneroAncho::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_fila && evento->type() == QEvent::Resize)
        colocar();
    // The ToParent events arrive when the notice itself is shown or hidden, even while the window
    // is not on screen, so the minimum height is already right when it opens.
    if (objeto == m_aviso
        && (evento->type() == QEvent::ShowToParent || evento->type() == QEvent::HideToParent
            || evento->type() == QEvent::Resize))
        ajustarAlto();
    return QWidget::eventFilter(objeto, evento);
}
