/*
 * Shows what one filter holds, either as a paged list of songs with their versions or, when the
 * split is the chosen order, as cards that narrow the filter further. Options change through
 * preferences, setOrden() or setFiltro(); those that alter the request meet in alCambiarOpcion(),
 * which reloads only if claveCarga() differs from the key last loaded. Answers go into m_grupos or
 * m_carpetas; actualizarVisibles() filters the songs into m_visibles and the model, and poner()
 * sets the widgets from that state. Each reload and each hiding raises m_generacion, which the
 * loaders compare after waiting so that a late answer changes nothing.
 */
#include "home/vistas/vistafiltro.h"

#include "app/claves.h"
#include "app/idioma.h"
#include "app/navegacion.h"
#include "app/preferencias.h"
#include "app/red.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "home/favoritosexplorar.h"
#include "home/modelogrupos.h"
#include "home/vistas/listagrupos.h"
#include "home/vistas/rejillagrupos.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Both are values of m_orden. kPartir is also sent through the same buttons as the real orders,
// though it picks a different pane and not a sorting.
const QString kPartir = QStringLiteral("partir");
const QString kNuevo = QStringLiteral("nuevo");

QProgressBar* progreso()
{
    auto* p = new QProgressBar;
    p->setRange(0, 0);
    p->setTextVisible(false);
    return p;
}

// A switch drawn as a button that stays pressed while on, in its colour.
QPushButton* interruptor(const QString& texto, const QString& ayuda, const QColor& color)
{
    auto* b = new QPushButton(texto);
    b->setCheckable(true);
    b->setToolTip(ayuda);
    b->setCursor(Qt::PointingHandCursor);
    // The colour applies to the checked state only; unchecked, the button keeps the style's normal
    // look.
    b->setStyleSheet(QStringLiteral("QPushButton:checked { background: %1; color: black; }").arg(color.name()));
    return b;
}

} // namespace

VistaFiltro::Modelos VistaFiltro::Modelos::compartidos()
{
    return {Catalogo::shared(), Navegacion::shared(), Preferencias::shared(), FavoritosExplorar::shared(),
            ExtraDelCatalogo::shared(), ModelosFila::delPrograma()};
}

VistaFiltro::VistaFiltro(const Filtro& f, QWidget* parent) : VistaFiltro(f, Modelos::compartidos(), parent) {}

VistaFiltro::VistaFiltro(const Filtro& f, const Modelos& modelos, QWidget* parent)
    : QWidget(parent), m_f(f), m_m(modelos), m_modelo(new ModeloGrupos(modelos.busca, this))
{
    auto* exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    exterior->setSpacing(0);
    // The bar goes into the outer layout, above the scroll area, so it stays in place while the
    // content scrolls.
    armarBarra(exterior);

    auto* desplazar = new QScrollArea;
    desplazar->setWidgetResizable(true);
    desplazar->setFrameShape(QFrame::NoFrame);
    exterior->addWidget(desplazar, 1);
    auto* hoja = new QWidget;
    desplazar->setWidget(hoja);
    auto* columna = new QVBoxLayout(hoja);
    columna->setContentsMargins(26, 0, 26, 30);
    columna->setSpacing(2);

    // The track list.
    m_temas = new QWidget;
    auto* temas = new QVBoxLayout(m_temas);
    temas->setContentsMargins(0, 0, 0, 0);
    temas->setSpacing(2);
    m_titulo = lineaExplorar(QString(), letras::conPuntos(font(), 26, QFont::Black), false);
    m_titulo->setContentsMargins(0, 10, 0, 0);
    temas->addWidget(m_titulo);
    m_pista = lineaExplorar(QString(), letras::conPuntos(font(), 12), true);
    m_pista->setContentsMargins(0, 0, 0, 8);
    temas->addWidget(m_pista);
    m_progreso = progreso();
    temas->addWidget(m_progreso);
    m_vacio = lineaExplorar(QString(), font(), true);
    m_vacio->setContentsMargins(30, 30, 30, 30);
    temas->addWidget(m_vacio);
    m_lista = new ListaGrupos(*m_modelo, m_m.filas);
    m_lista->setMedio(medio());
    temas->addWidget(m_lista);
    m_botonMas = new QPushButton(L("Cargar más"));
    connect(m_botonMas, &QPushButton::clicked, this, &VistaFiltro::cargarMas);
    temas->addWidget(m_botonMas, 0, Qt::AlignCenter);
    columna->addWidget(m_temas);

    // The split's cards.
    m_particion = new QWidget;
    m_columnaParticion = new QVBoxLayout(m_particion);
    m_columnaParticion->setContentsMargins(0, 0, 0, 0);
    m_columnaParticion->setSpacing(8);
    m_tituloParticion = lineaExplorar(QString(), letras::conPuntos(font(), 24, QFont::Black), false);
    m_tituloParticion->setContentsMargins(0, 10, 0, 0);
    m_columnaParticion->addWidget(m_tituloParticion);
    m_progresoParticion = progreso();
    m_columnaParticion->addWidget(m_progresoParticion);
    m_vacioParticion = lineaExplorar(QString(), font(), true);
    m_vacioParticion->setContentsMargins(30, 30, 30, 30);
    m_columnaParticion->addWidget(m_vacioParticion);
    columna->addWidget(m_particion);
    columna->addStretch(1);

    // The rows follow the disk, the network and the on-disk switch at once; none of them reloads.
    if (m_m.filas.dl)
        connect(m_m.filas.dl, &Descargas::hechasChanged, this, &VistaFiltro::actualizarVisibles);
    if (m_m.filas.red)
        connect(m_m.filas.red, &Red::conectadaChanged, this, &VistaFiltro::actualizarVisibles);
    // The on-disk switch is not part of claveCarga(): it only filters songs already loaded.
    connect(&m_m.pref.cambios(claves::explorarSoloBajado), &CambioPreferencia::cambio, this, [this] {
        ponerBarra();
        actualizarVisibles();
    });
    // The medium and the Clean switch are shared by every filter screen: a change reloads.
    connect(&m_m.pref.cambios(claves::explorarMedio), &CambioPreferencia::cambio, this, &VistaFiltro::alCambiarOpcion);
    connect(&m_m.pref.cambios(claves::explorarSoloClean), &CambioPreferencia::cambio, this, &VistaFiltro::alCambiarOpcion);
    connect(&m_m.favs, &FavoritosExplorar::listaChanged, this, &VistaFiltro::ponerBarra);
    // These run last because they touch the bar, the list and both panes, which must all exist by
    // now. Loading waits for showEvent().
    ponerBarra();
    actualizarVisibles();
    poner();
}

VistaFiltro::~VistaFiltro() = default;

// Makes the bar as two halves inside m_barra, which ajustarBarra() sets side by side or stacked.
// The controls get their state later, from ponerBarra(); here they are only created and connected.
void VistaFiltro::armarBarra(QVBoxLayout* exterior)
{
    // Its minimum width is not the sum of its buttons: a narrow view stacks the two halves instead.
    auto* contenedor = new QWidget;
    contenedor->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_barra = new QBoxLayout(QBoxLayout::LeftToRight, contenedor);
    m_barra->setContentsMargins(22, 12, 22, 0);
    m_barra->setSpacing(8);
    auto* barra = new QHBoxLayout;
    barra->setSpacing(12);
    m_barraIzquierda = barra;

    auto* atras = new QToolButton;
    atras->setText(L("Explorar"));
    atras->setIcon(iconos::icono("chevron.left"));
    atras->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    atras->setAutoRaise(true);
    atras->setCursor(Qt::PointingHandCursor);
    connect(atras, &QToolButton::clicked, this, [this] { m_m.nav.setSeccion(Seccion::de(Seccion::Caso::explorar)); });
    barra->addWidget(atras);

    auto* estrella = new QToolButton;
    estrella->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    estrella->setAutoRaise(true);
    estrella->setCursor(Qt::PointingHandCursor);
    estrella->setToolTip(L("Guárdala: sale al principio de tu Inicio"));
    QPalette paleta = estrella->palette();
    paleta.setColor(QPalette::ButtonText, colores::pool());
    estrella->setPalette(paleta);
    // Nothing is redrawn here: the star follows listaChanged, so a change made elsewhere shows
    // too.
    connect(estrella, &QToolButton::clicked, this, [this] { m_m.favs.alternar(m_f); });
    m_estrella = estrella;
    barra->addWidget(estrella);
    barra->addStretch(1);
    m_barra->addLayout(barra, 1);
    barra = new QHBoxLayout;
    barra->setSpacing(12);
    barra->addStretch(1);
    m_barraDerecha = barra;

    m_soloBajado = interruptor(L("Solo lo bajado"), L("Solo lo que ya tienes en tu disco (sirve sin internet)"), colores::verde());
    // The switch only writes the preference; the screen reacts to the preference's change, like
    // any other filter screen that is open.
    connect(m_soloBajado, &QPushButton::toggled, this, [this](bool si) { m_m.pref.fijar(claves::explorarSoloBajado, si); });
    barra->addWidget(m_soloBajado);
    m_soloClean = interruptor(L("Solo Clean"), L("Solo las canciones con versión Clean, y dentro solo sus variaciones Clean"),
                              colores::pool());
    connect(m_soloClean, &QPushButton::toggled, this, [this](bool si) { m_m.pref.fijar(claves::explorarSoloClean, si); });
    barra->addWidget(m_soloClean);

    auto* medios = new QWidget;
    medios->setFixedWidth(170);
    auto* filaMedios = new QHBoxLayout(medios);
    filaMedios->setContentsMargins(0, 0, 0, 0);
    filaMedios->setSpacing(0);
    // The group is a child of the screen and not of the row: it only coordinates the buttons,
    // which the layout owns through their widget.
    m_medios = new QButtonGroup(this);
    for (const auto& [texto, icono, valor] : {std::tuple{L("Audio"), "music.note", QStringLiteral("audio")},
                                              std::tuple{L("Video"), "film", QStringLiteral("video")}}) {
        QPushButton* b = botonSegmento(texto, icono);
        b->setProperty("valor", valor);
        m_medios->addButton(b);
        filaMedios->addWidget(b);
    }
    // buttonClicked comes from clicks and not from setChecked(), so ponerBarra() can set these
    // buttons without writing the preference back.
    connect(m_medios, &QButtonGroup::buttonClicked, this,
            [this](QAbstractButton* b) { m_m.pref.fijar(claves::explorarMedio, b->property("valor").toString()); });
    barra->addWidget(medios);

    m_pickerOrden = new QWidget;
    auto* filaOrden = new QHBoxLayout(m_pickerOrden);
    filaOrden->setContentsMargins(0, 0, 0, 0);
    filaOrden->setSpacing(0);
    m_ordenes = new QButtonGroup(this);
    // The last segment has no text yet: what the split is called depends on the filter, so
    // ponerBarra() names it, or hides it when the filter cannot be split.
    for (const auto& [texto, valor] : {std::pair{L("Lo nuevo primero"), kNuevo}, std::pair{L("A-Z"), QStringLiteral("az")},
                                       std::pair{L("Por BPM"), QStringLiteral("bpm")}, std::pair{QString(), kPartir}}) {
        QPushButton* b = botonSegmento(texto);
        b->setProperty("valor", valor);
        m_ordenes->addButton(b);
        filaOrden->addWidget(b);
        if (valor == kPartir)
            m_botonPartir = b;
    }
    // Unlike the medium and the switches, the order is held in m_orden of this screen alone and
    // not in a preference.
    connect(m_ordenes, &QButtonGroup::buttonClicked, this,
            [this](QAbstractButton* b) { setOrden(b->property("valor").toString()); });
    barra->addWidget(m_pickerOrden);
    m_barra->addLayout(barra, 1);
    exterior->addWidget(contenedor);
}

// Stacks the halves when they do not fit on one line. With halves of 300 and 700, margins of 22
// and a spacing of 8, the line needs 1052: a width of 1051 stacks them, 1052 does not. The sum
// does not depend on the present direction, so the bar cannot flip back and forth at one width.
void VistaFiltro::ajustarBarra()
{
    const QMargins m = m_barra->contentsMargins();
    const int necesario = m.left() + m_barraIzquierda->sizeHint().width() + m_barra->spacing() +
                          m_barraDerecha->sizeHint().width() + m.right();
    const auto direccion = width() < necesario ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    // Setting the direction invalidates the layout, so it is done only on a real change.
    if (m_barra->direction() != direccion)
        m_barra->setDirection(direccion);
}

void VistaFiltro::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    ajustarBarra();
}

// Brings the whole bar in line with the favourites, the preferences, the filter and the order. It
// ends by measuring again, since new texts or a hidden split button change the width the halves
// need.
void VistaFiltro::ponerBarra()
{
    const bool guardada = m_m.favs.es(m_f).has_value();
    m_estrella->setText(guardada ? L("En favoritos") : L("Favorito"));
    m_estrella->setIcon(iconos::icono(guardada ? "star.fill" : "star", colores::pool()));
    // setChecked() emits toggled, which is connected to writing the preference; blocked, showing a
    // value does not store it again.
    const QSignalBlocker b1(m_soloBajado);
    const QSignalBlocker b2(m_soloClean);
    m_soloBajado->setChecked(soloBajado());
    m_soloClean->setChecked(soloClean());
    for (QAbstractButton* b : m_medios->buttons())
        b->setChecked(b->property("valor").toString() == medio());
    const std::optional<Particion> p = partir();
    m_botonPartir->setVisible(p.has_value());
    m_botonPartir->setText(p ? p->nombre : QString());
    // The wider size makes room for the fourth segment, the split.
    m_pickerOrden->setFixedWidth(p ? 430 : 320);
    // With the split chosen on a filter that has none, the list shows "Lo nuevo primero" as chosen.
    const QString mostrado = p || m_orden != kPartir ? m_orden : kNuevo;
    for (QAbstractButton* b : m_ordenes->buttons())
        b->setChecked(b->property("valor").toString() == mostrado);
    ajustarBarra();
}

// Genre comes before subgenre: a filter by month alone splits into genres, one that has "genero"
// splits into subgenres, and one that has both gives nothing.
std::optional<VistaFiltro::Particion> VistaFiltro::partir(const Filtro& f)
{
    if (!f.campos.contains(QStringLiteral("genero")))
        return Particion{QStringLiteral("generos"), QStringLiteral("genero"), L("Géneros")};
    if (!f.campos.contains(QStringLiteral("subgenero")))
        return Particion{QStringLiteral("subgeneros"), QStringLiteral("subgenero"), L("Subgéneros")};
    return std::nullopt;
}

// The split is no order the song list can use. If it stays chosen while the filter has nothing
// left to split by, the songs are asked for as "nuevo"; m_orden itself is kept, so a later filter
// that can be split is shown split again.
QString VistaFiltro::ordenEnviado() const
{
    return m_orden == kPartir && !partir() ? kNuevo : m_orden;
}

QString VistaFiltro::medio() const
{
    return m_m.pref.valor(claves::explorarMedio);
}

bool VistaFiltro::soloClean() const
{
    return m_m.pref.valor(claves::explorarSoloClean);
}

bool VistaFiltro::soloBajado() const
{
    return m_m.pref.valor(claves::explorarSoloBajado);
}

bool VistaFiltro::partiendo() const
{
    return m_orden == kPartir && partir().has_value();
}

// Holds what a reload depends on, for example the filter's key followed by "|nuevoaudiofalse". It
// uses ordenEnviado(), so going from an impossible split to "nuevo" gives the same key and no
// reload. A new option that changes the request has to be added here, or changing it would leave
// the old answer on screen.
QString VistaFiltro::claveCarga() const
{
    return m_f.clave() + u'|' + ordenEnviado() + medio() + (soloClean() ? QStringLiteral("true") : QStringLiteral("false"));
}

void VistaFiltro::setOrden(const QString& orden)
{
    if (orden == m_orden)
        return;
    m_orden = orden;
    alCambiarOpcion();
}

// The order survives the change of filter; only what it leads to, split or list, is worked out
// again.
void VistaFiltro::setFiltro(const Filtro& f)
{
    if (f == m_f)
        return;
    m_f = f;
    alCambiarOpcion();
}

// The songs at hand are filtered anew first, so the screen follows the option even when no reload
// is due. While hidden it does not load: hideEvent() has cleared the key, and the next showing
// loads with the options of that moment.
void VistaFiltro::alCambiarOpcion()
{
    ponerBarra();
    m_lista->setMedio(medio());
    actualizarVisibles();
    if (isVisible() && m_claveCargada != claveCarga())
        recargar();
    poner();
}

void VistaFiltro::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // The star's state without a visit to the home page: loaded once, only when nothing is known.
    if (!std::exchange(m_favoritosVistos, true) && m_m.favs.lista().isEmpty())
        m_m.favs.cargar();
    // m_claveCargada is empty before the first showing and after each hiding, and an empty
    // optional differs from any key, so both cases load.
    if (m_claveCargada != claveCarga())
        recargar();
}

void VistaFiltro::hideEvent(QHideEvent* evento)
{
    QWidget::hideEvent(evento);
    // Whatever is under way belongs to a visit that ended; the next showing loads again.
    ++m_generacion;
    // Without this, a load dropped by the new generation would still count as done, and the next
    // showing would find its key unchanged and wait for nothing.
    m_claveCargada.reset();
}

// Works out m_visibles from m_grupos without asking the catalogue, hands it to the model and
// redraws. m_grupos stays whole, so turning a switch off brings the hidden songs back at once.
void VistaFiltro::actualizarVisibles()
{
    OpcionesVisibles o;
    o.soloBajado = soloBajado();
    o.medio = medio();
    o.campos = m_f.campos;
    // Without a network object the screen counts as connected.
    o.conectada = !m_m.filas.red || m_m.filas.red->conectada();
    if (m_m.filas.dl)
        m_visibles = ::visibles(m_grupos, o, *m_m.filas.dl);
    else
        m_visibles = o.soloBajado || !o.conectada ? QList<GrupoTema>{} : m_grupos;
    m_modelo->poner(m_visibles);
    poner();
}

// Starts again from the first page, or with the split's cards. Nothing of the screen is touched
// after either co_await, so the check that it still exists is left to the two loaders.
QCoro::Task<> VistaFiltro::recargar()
{
    // Noted before the wait, not after it: an option change that ends in the same key while the
    // answer is coming does not start a second load.
    m_claveCargada = claveCarga();
    const quint64 generacion = ++m_generacion;
    if (partiendo()) {
        co_await cargarCarpetas(generacion);
        co_return;
    }
    // Songs of the old key go first, since cargar() appends. The redraw in between may set the
    // empty message, but cargar() runs straight on to its wait and replaces it before anything is
    // painted.
    m_grupos.clear();
    m_pagina = 0;
    m_modelo->olvidar();
    actualizarVisibles();
    co_await cargar(generacion);
}

QCoro::Task<> VistaFiltro::cargarCarpetas(quint64 generacion)
{
    QPointer<VistaFiltro> vivo(this);
    // There is a value here: recargar() calls this only when partiendo() is true, and nothing has
    // waited since.
    const Particion p = *partir();
    QMap<QString, QString> campos = m_f.campos;
    // The medium is added to a copy, so it narrows the groups asked for without becoming part of
    // the filter itself.
    campos.insert(QStringLiteral("medio"), medio());
    m_cargando = true;
    poner();
    QList<GrupoExplorar> carpetas = co_await m_m.cat.explorar(p.tipo, campos);
    if (!vivo || generacion != m_generacion)
        co_return;
    m_carpetas = std::move(carpetas);
    m_cargando = false;
    poner();
    Q_EMIT puesta();
}

// Loads page m_pagina and adds it to m_grupos. recargar() calls it with the list emptied and page
// 0, cargarMas() with the list kept and the next page.
QCoro::Task<> VistaFiltro::cargar(quint64 generacion)
{
    QPointer<VistaFiltro> vivo(this);
    m_cargando = true;
    poner();
    Catalogo::PaginaAgrupada pagina = co_await m_m.cat.temasAgrupados(m_f, ordenEnviado(), m_pagina, medio(), soloClean());
    // An answer a change overtook (another key, another visit) is dropped, and leaves `cargando`
    // to the load that runs now.
    if (!vivo || generacion != m_generacion)
        co_return;
    // The songs are moved out of the page, which is not used for them again.
    for (Catalogo::Cancion& c : pagina.canciones)
        m_grupos.append(GrupoTema{std::move(c.tema), std::move(c.versiones)});
    m_mas = pagina.hayMas;
    // Cleared before the redraw that actualizarVisibles() ends with; the other way round, the
    // button would stay disabled and an empty list would keep its spinner.
    m_cargando = false;
    actualizarVisibles();
    Q_EMIT puesta();
}

void VistaFiltro::cargarMas()
{
    // One click, one page: the button is disabled while a page loads.
    if (m_cargando || !m_mas)
        return;
    ++m_pagina;
    // Uses the present generation instead of a new one, because the page continues the same list.
    // A reload or a hiding in the meantime raises it, and the page is dropped.
    cargar(m_generacion);
}

// The message now shown for an empty pane, or an empty text. isVisibleTo() ignores whether the
// screen itself is showing, so the answer also holds while it is hidden.
QString VistaFiltro::estado() const
{
    if (partiendo())
        return m_vacioParticion->isVisibleTo(this) ? m_vacioParticion->text() : QString();
    return m_vacio->isVisibleTo(this) ? m_vacio->text() : QString();
}

// Sets the widgets from the state and loads nothing, so it can be called as often as needed. It
// fills only the pane in use and returns early for the split.
void VistaFiltro::poner()
{
    const bool conRed = !m_m.filas.red || m_m.filas.red->conectada();
    const std::optional<Particion> p = partir();
    const bool parte = partiendo();
    m_particion->setVisible(parte);
    m_temas->setVisible(!parte);
    if (parte) {
        // partiendo() being true implies that p has a value.
        m_tituloParticion->setText(m_f.nombre + QStringLiteral(" · ") + p->nombre);
        m_progresoParticion->setVisible(m_cargando);
        m_vacioParticion->setVisible(!m_cargando && m_carpetas.isEmpty());
        // The split's name goes in lower case into the sentence: "Géneros" gives "No hay géneros
        // aquí todavía."
        m_vacioParticion->setText(L("No hay %@ aquí todavía.", p->nombre.toLower()));
        // The cards are made again only when they or the filter they narrow changed.
        if (m_rejilla && m_enRejilla == m_carpetas && m_fRejilla == m_f)
            return;
        if (m_rejilla) {
            m_rejilla->hide();
            m_rejilla->deleteLater();
        }
        // Kept to compare with at the next call, so redraws for other reasons leave the cards
        // alone.
        m_enRejilla = m_carpetas;
        m_fRejilla = m_f;
        // The cards carry the filter and the split they were drawn for, and a click narrows that
        // filter by the card's group.
        const Filtro f = m_f;
        const Particion particion = *p;
        m_rejilla = new RejillaGrupos(m_carpetas, [this, f, particion](const GrupoExplorar& g) {
            m_m.nav.setSeccion(Seccion::filtro(f.mas(particion.campo, g.id, g.nombre)));
        });
        m_columnaParticion->addWidget(m_rejilla);
        return;
    }
    m_titulo->setText(m_f.nombre);
    m_pista->setText(medio() == QStringLiteral("video")
                         ? L("Videos del pool · en la flechita, sus versiones y el de la Cinarium")
                         : L("Una fila por canción: la Clean primero · en la flechita, sus versiones, la Fonarium y la Cinarium"));
    // The spinner is for a first wait with nothing to show. While a further page loads the songs
    // stay and only the button says so; offline, the message below takes its place.
    const bool girando = m_cargando && m_visibles.isEmpty() && conRed;
    m_progreso->setVisible(girando);
    QString vacio;
    if (!girando && m_visibles.isEmpty()) {
        // Offline or with the on-disk switch on, an empty list speaks of downloads, whichever
        // medium is chosen; that case therefore comes before the one for videos.
        if (soloBajado() || !conRed)
            vacio = L("No tienes nada bajado de aquí.");
        else if (medio() == QStringLiteral("video"))
            vacio = L("No hay videos aquí todavía.");
        else
            vacio = L("Nada por aquí todavía.");
    }
    m_vacio->setText(vacio);
    m_vacio->setVisible(!vacio.isEmpty());
    m_lista->setVisible(!m_visibles.isEmpty());
    m_botonMas->setVisible(m_mas);
    // Keeps a second click from asking for another page during a load; cargarMas() tests the same
    // flag for calls that do not come from the button.
    m_botonMas->setEnabled(!m_cargando);
    m_botonMas->setText(m_cargando ? L("Cargando…") : L("Cargar más"));
}
