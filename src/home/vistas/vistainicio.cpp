/*
 * Builds the home page as a stack of two screens: a scrolling column with a header and shelves,
 * and the screen of the house playlist the navigation holds, if there is one. Coming on screen
 * starts the loads. The data objects then signal what arrived, and the handlers refill the header
 * or rebuild the whole block of shelves from the current data. The queue's search state takes a
 * lighter path that only updates the chart rows already made and the play button. Opening or
 * closing a playlist goes through the navigation, whose signal switches the stack; hiding the page
 * or opening a playlist drops the loads still running.
 */
#include "home/vistas/vistainicio.h"

#include "app/claves.h"
#include "app/idioma.h"
#include "app/navegacion.h"
#include "app/red.h"
#include "base/programa.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "home/cola.h"
#include "home/datosinicio.h"
#include "home/favoritosexplorar.h"
#include "home/lonuevo.h"
#include "home/playlistsvireluna.h"
#include "home/portadas.h"
#include "home/vistas/baldosa.h"
#include "home/vistas/encima.h"
#include "home/vistas/estante.h"
#include "home/vistas/estantefavoritos.h"
#include "home/vistas/filatop.h"
#include "home/vistas/tarjetaplaylist.h"
#include "home/vistas/vecinosinicio.h"
#include "home/vistas/vistaplaylist.h"
#include "player/reproductor.h"
#include "tracks/portada.h"
#include "ui/cargadorimagenes.h"
#include "ui/colores.h"
#include "ui/etiquetarecortada.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "ui/sombra.h"
#include "ui/textomenu.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {

QPushButton* enlace(const QString& texto)
{
    auto* b = new QPushButton(texto);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    QPalette paleta = b->palette();
    paleta.setColor(QPalette::ButtonText, colores::pool());
    b->setPalette(paleta);
    return b;
}

} // namespace

// The header's backdrop: the number one's cover, blurred, at 75 % (the product's picture while it
// loads or when it cannot), or the pool accent at 20 % without a cover address; a gradient into the
// page's background over it.
class FondoCabecera final : public QWidget
{
public:
    explicit FondoCabecera(QWidget* parent = nullptr) : QWidget(parent)
    {
        // The loader is shared, so its signal also comes for other pictures; only the address
        // shown here matters. Emptying the blurred picture makes its size differ from the
        // widget's, which is what makes the next paint build it again, now from the real cover.
        connect(&Portada::cargador(), &CargadorImagenes::lista, this, [this](const QUrl& url) {
            if (url == m_url) {
                m_difuminada = {};
                update();
            }
        });
    }

    // The child that casts a shadow on the header.
    void setSombra(QWidget* hijo) { m_sombra = hijo; }

    // The header is refilled on several signals that often leave the number one as it was, so an
    // unchanged address keeps the blurred picture already made.
    void setPortada(const std::optional<QUrl>& url)
    {
        if (url == m_url)
            return;
        m_url = url;
        m_difuminada = {};
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath borde;
        borde.addRoundedRect(QRectF(rect()), 18, 18);
        p.setClipPath(borde);
        if (m_url) {
            // The size serves as the cache check: an emptied picture measures 0 x 0 and a resized
            // header no longer matches, so both cases rebuild here and other repaints reuse what
            // is there.
            if (m_difuminada.size() != size()) {
                CargadorImagenes& cargador = Portada::cargador();
                std::optional<QImage> imagen = cargador.enMemoria(*m_url);
                if (!imagen || imagen->isNull()) {
                    // The product's picture is then blurred and kept at this size, so later
                    // repaints do not ask again. It stays until the loader announces this address,
                    // or until a resize brings the paint back here.
                    cargador.pedir(*m_url);
                    imagen = portadaVireluna().toImage();
                }
                m_difuminada = VistaInicio::difuminar(*imagen, size(), 26);
            }
            p.setOpacity(0.75);
            p.drawImage(rect(), m_difuminada);
            p.setOpacity(1);
        } else {
            QColor acento = colores::pool();
            acento.setAlphaF(0.2f);
            p.fillRect(rect(), acento);
        }
        // Both stops use the background colour and differ only in alpha, from 0 at the top to 0.95
        // at the bottom, so the picture fades into the page without a tint of another colour.
        QLinearGradient degradado(0, 0, 0, height());
        QColor fondo = colores::fondo();
        fondo.setAlphaF(0);
        degradado.setColorAt(0, fondo);
        fondo.setAlphaF(0.95f);
        degradado.setColorAt(1, fondo);
        p.fillRect(rect(), degradado);
        // The cover's shadow, painted here rather than by a graphics effect: an effect renders its
        // widget apart, which first lays out every widget of the window, hidden ones too, before the
        // first frame.
        if (m_sombra && m_sombra->isVisible()) {
            // The geometry is in this widget's coordinates because the cover is its direct child.
            // A parent paints before its children, so the shadow, moved 8 pixels down, ends up
            // under the cover.
            const QRectF cuadro = QRectF(m_sombra->geometry()).translated(0, 8);
            sombraSuave(p, cuadro, Portada::radio(std::min(cuadro.width(), cuadro.height())), 18, 0.5);
        }
    }

private:
    // Empty means there is no cover address, and the accent colour is painted instead of a
    // picture.
    std::optional<QUrl> m_url;
    QPointer<QWidget> m_sombra;
    // Made once per picture and size: painting a blurred picture again costs nothing.
    QImage m_difuminada;
};

// The values fill the struct by position, so their order must follow the fields of Modelos. The
// fields are references: the objects have to outlive the view.
VistaInicio::Modelos VistaInicio::Modelos::compartidos()
{
    return {Catalogo::shared(), Reproductor::shared(), Navegacion::shared(), Cola::shared(), LoNuevo::shared(),
            Portadas::shared(), FavoritosExplorar::shared(), Descargas::shared()};
}

VistaInicio::VistaInicio(std::function<void()> verAnuncios, QWidget* parent)
    : VistaInicio(std::move(verAnuncios), Modelos::compartidos(), parent)
{
}

// Widgets made here without a parent get one when they enter a layout or the scroll area, and from
// then on Qt deletes them with the page. No load starts here; that waits for the show event.
VistaInicio::VistaInicio(std::function<void()> verAnuncios, const Modelos& modelos, QWidget* parent)
    : QWidget(parent), m_verAnuncios(std::move(verAnuncios)), m_m(modelos),
      m_datos(new DatosInicio(modelos.cat, modelos.nuevo, this)), m_pila(new QStackedLayout(this)),
      m_pagina(new QScrollArea), m_favoritos(new EstanteFavoritos(modelos.favs, modelos.nav)), m_portada(new Portada(std::nullopt, 170)), m_numeroUno(new QLabel),
      m_tituloUno(new EtiquetaRecortada), m_artistaUno(new QLabel), m_tocar(new QPushButton), m_hot(new QPushButton)
{
    // The sheet follows the width of the scroll area, and with the horizontal bar off the page
    // itself scrolls only up and down.
    m_pagina->setWidgetResizable(true);
    m_pagina->setFrameShape(QFrame::NoFrame);
    m_pagina->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* hoja = new QWidget;
    m_pagina->setWidget(hoja);
    m_columna = new QVBoxLayout(hoja);
    m_columna->setContentsMargins(0, 0, 0, 30);
    m_columna->setSpacing(34);

    // The header on the chart's number one.
    auto* cabecera = new FondoCabecera;
    m_fondo = cabecera;
    // The margins of 28 above and below leave 194 of these 250 pixels for the cover and the lines
    // beside it.
    cabecera->setFixedHeight(250);
    auto* fila = new QHBoxLayout(cabecera);
    fila->setContentsMargins(28, 28, 28, 28);
    fila->setSpacing(22);
    cabecera->setSombra(m_portada);
    fila->addWidget(m_portada, 0, Qt::AlignBottom);
    auto* lineas = new QVBoxLayout;
    lineas->setSpacing(8);
    // The stretch pushes the lines down, so they end level with the cover, which is aligned to the
    // bottom too.
    lineas->addStretch(1);
    QFont letraNumero = letras::conPuntos(font(), 11, QFont::Black);
    letraNumero.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    m_numeroUno->setText(L("NÚMERO 1 · TOP LATINO"));
    m_numeroUno->setFont(letraNumero);
    QPalette paleta = m_numeroUno->palette();
    paleta.setColor(QPalette::WindowText, colores::pool());
    m_numeroUno->setPalette(paleta);
    m_tituloUno->setFont(letras::conPuntos(font(), 40, QFont::Black));
    // The artist's name comes from the chart data; without this the label would guess the format
    // and could read a name with tags as rich text.
    m_artistaUno->setTextFormat(Qt::PlainText);
    m_artistaUno->setFont(letras::conPuntos(font(), 15, QFont::Medium));
    m_artistaUno->setForegroundRole(QPalette::PlaceholderText);
    // The header's height is fixed: the number one's name ends in "…" on a narrow window, and the
    // line under it (an artist, or why the chart is missing) takes a second line.
    m_artistaUno->setWordWrap(true);
    lineas->addWidget(m_numeroUno);
    lineas->addWidget(m_tituloUno);
    lineas->addWidget(m_artistaUno);
    auto* botones = new QHBoxLayout;
    botones->setSpacing(10);
    botones->setContentsMargins(0, 4, 0, 0);
    m_tocar->setIcon(iconos::icono("play.fill", Qt::white));
    QPalette paletaTocar = m_tocar->palette();
    // Disabled until the chart arrives: an ordinary grey button then, so it does not look pressable.
    const QColor botonGris = paletaTocar.color(QPalette::Active, QPalette::Button);
    const QColor textoGris = paletaTocar.color(QPalette::Active, QPalette::PlaceholderText);
    // Without a colour group, setColor writes the active, inactive and disabled groups alike. The
    // two greys therefore have to be read before this line, and the disabled colours set after it.
    paletaTocar.setColor(QPalette::Button, colores::pool());
    paletaTocar.setColor(QPalette::ButtonText, Qt::white);
    paletaTocar.setColor(QPalette::Disabled, QPalette::Button, botonGris);
    paletaTocar.setColor(QPalette::Disabled, QPalette::ButtonText, textoGris);
    m_tocar->setPalette(paletaTocar);
    m_tocar->setCursor(Qt::PointingHandCursor);
    // The chart is read at the click, not captured here, so a reload between the two plays the
    // number one of that moment.
    connect(m_tocar, &QPushButton::clicked, this, [this] {
        if (!m_datos->top().isEmpty())
            tocarTop(m_datos->top().constFirst());
    });
    m_hot->setIcon(iconos::icono("flame.fill"));
    m_hot->setText(L("Lo Hot de Vireluna"));
    m_hot->setCursor(Qt::PointingHandCursor);
    connect(m_hot, &QPushButton::clicked, this, [this] {
        if (!m_datos->hot().isEmpty())
            m_m.rep.tocar(m_datos->hot().constFirst(), m_datos->hot(), false, false, std::nullopt);
    });
    botones->addWidget(m_tocar);
    botones->addWidget(m_hot);
    botones->addStretch(1);
    lineas->addLayout(botones);
    fila->addLayout(lineas, 1);
    auto* marco = new QWidget;
    auto* capaMarco = new QVBoxLayout(marco);
    capaMarco->setContentsMargins(20, 14, 20, 0);
    capaMarco->addWidget(cabecera);
    // What later parts lend: the announcement banner above the header, the followed DJs under the
    // saved filters.
    VecinosInicio* vecinos = VecinosInicio::buscar();
    // Both the lender and its banner may be absent; the column then simply starts with the header.
    if (vecinos && vecinos->aviso)
        m_columna->addWidget(vecinos->aviso->crear(m_verAnuncios));
    m_columna->addWidget(marco);
    m_columna->addWidget(m_favoritos);
    // m_djs stays null when nothing is lent, and ponerEstantes then places the shelves under the
    // saved filters instead.
    if (vecinos && vecinos->djsQueSigo)
        m_columna->addWidget(m_djs = vecinos->djsQueSigo->crear());
    // Takes up the spare height at the bottom so that a short column stays at the top.
    // ponerEstantes inserts the shelves before it.
    m_columna->addStretch(1);

    m_pila->addWidget(m_pagina);
    // Both lists feed the header as well as a shelf: the most-downloaded one decides whether its
    // button is enabled, the chart gives the number one.
    connect(m_datos, &DatosInicio::hotChanged, this, [this] {
        ponerCabecera();
        ponerEstantes();
    });
    connect(m_datos, &DatosInicio::topChanged, this, [this] {
        ponerCabecera();
        ponerEstantes();
    });
    connect(m_datos, &DatosInicio::tiendasChanged, this, &VistaInicio::ponerEstantes);
    connect(m_datos, &DatosInicio::cargado, this, &VistaInicio::abrirDelEntorno);
    connect(&m_m.nuevo, &LoNuevo::listaChanged, this, &VistaInicio::ponerEstantes);
    connect(&m_m.nuevo, &LoNuevo::semanasChanged, this, &VistaInicio::ponerEstantes);
    connect(&m_m.cola, &Cola::buscandoChanged, this, &VistaInicio::ponerBuscando);
    connect(&m_m.cola, &Cola::plChanged, this, &VistaInicio::ponerBuscando);
    connect(&m_m.nav, &Navegacion::playlistChanged, this, &VistaInicio::seguirPlaylist);
    // The network object is optional. Its state only changes the line the header shows while the
    // chart is empty, so the shelves need no rebuild.
    if (Red* red = Programa::buscar<Red>())
        connect(red, &Red::conectadaChanged, this, &VistaInicio::ponerCabecera);
    // The first fill, before any data is asked for: the header shows its waiting state and the
    // shelves what is already known. The last call opens a playlist the navigation may already
    // hold.
    ponerCabecera();
    ponerEstantes();
    seguirPlaylist();
}

VistaInicio::~VistaInicio() = default;

// Returns a null image for a null picture or an empty size; otherwise the result has exactly the
// size asked for. For example, a 600 x 600 cover for a 910 x 250 header grows to 910 x 910, and
// the middle band starting at y = 330 is kept.
QImage VistaInicio::difuminar(const QImage& imagen, const QSize& tamano, qreal radio)
{
    if (imagen.isNull() || tamano.isEmpty())
        return {};
    // Filled and cut like a cover, then shrunk by about the radius and grown back in two smooth steps:
    // a soft blur for a small header picture, cheap enough to make on the window's thread.
    const QImage escalada = imagen.scaled(tamano, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QImage lleno = escalada.copy((escalada.width() - tamano.width()) / 2, (escalada.height() - tamano.height()) / 2,
                                       tamano.width(), tamano.height());
    // A radius of 26 gives a factor of 13. Radii of 2 or less give 1, which shrinks nothing and so
    // leaves the picture sharp.
    const qreal factor = std::max<qreal>(1, radio / 2);
    // With a factor of 13, 910 x 250 becomes 70 x 19. The floor of 1 matters for thin targets: a
    // height of 5 would round to 0, and scaling to an empty size gives a null image.
    const QSize pequeno(std::max(1, qRound(tamano.width() / factor)), std::max(1, qRound(tamano.height() / factor)));
    // The square root splits the growth into two equal steps, here about 3.6 times each by way of
    // 252 x 69. A single jump of 13 times would show the small picture's pixels as blocks.
    const QSize medio(std::max(1, qRound(tamano.width() / std::sqrt(factor))),
                      std::max(1, qRound(tamano.height() / std::sqrt(factor))));
    return lleno.scaled(pequeno, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .scaled(medio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .scaled(tamano, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QString VistaInicio::textoTopFallido()
{
    return L("No pude cargar el Top Latino; lo intento otra vez en tu próxima visita.");
}

QString VistaInicio::textoTopSinRed()
{
    return L("Sin conexión: el Top Latino vuelve con la red.");
}

QWidget* VistaInicio::mostrada() const
{
    return m_pila->currentWidget();
}

// With a playlist open the page's data is not on view, so nothing loads; seguirPlaylist loads it
// on the way back.
void VistaInicio::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (!m_m.nav.playlist())
        cargar();
}

void VistaInicio::hideEvent(QHideEvent* evento)
{
    QWidget::hideEvent(evento);
    m_datos->olvidarCargas();
}

void VistaInicio::cargar()
{
    m_datos->cargar();
    m_datos->cargarTiendas();
    // Also while the shelf draws nothing: the list may have filled elsewhere since.
    m_favoritos->cargar();
}

// Brings the stack in line with the navigation's playlist. It can run with nothing changed: if the
// same playlist is still open, neither branch below applies and its screen is kept with its state.
void VistaInicio::seguirPlaylist()
{
    const std::optional<PlaylistVireluna>& pl = m_m.nav.playlist();
    if (m_playlist && (!pl || static_cast<VistaPlaylist*>(m_playlist)->playlist().temas != pl->temas
                       || static_cast<VistaPlaylist*>(m_playlist)->playlist().id != pl->id)) {
        // A playlist with another id or other tracks gets a new screen, made further down in this
        // same call. The old one is deleted later, not at once, because its own back action may be
        // what led here and would still be running.
        m_pila->removeWidget(m_playlist);
        m_playlist->deleteLater();
        m_playlist = nullptr;
    }
    if (pl && !m_playlist) {
        // Loads of the page still running are not wanted behind the playlist.
        m_datos->olvidarCargas();
        // The back action only clears the navigation's playlist; the change signal then brings
        // control back to this method, which removes the screen.
        m_playlist = new VistaPlaylist(*pl, [this] { m_m.nav.setPlaylist(std::nullopt); }, m_m.cola, m_m.por, m_m.rep,
                                       ModelosFila{.dl = &m_m.dl});
        m_pila->addWidget(m_playlist);
        m_pila->setCurrentWidget(m_playlist);
    } else if (!pl) {
        m_pila->setCurrentWidget(m_pagina);
        // The way back shows the old data at once and loads it again.
        if (isVisible())
            cargar();
    }
}

// Runs after a load ends. A playlist already open is left alone, and an id that is not found stays
// unmarked, so the next finished load tries again with the lists known by then.
void VistaInicio::abrirDelEntorno()
{
    auto* abrir = Programa::buscar<AbrirAlArrancar>();
    if (!abrir || abrir->hecho() || m_m.nav.playlist())
        return;
    if (auto pl = DatosInicio::buscar(abrir->id(), m_m.nuevo.semanas(), m_m.nuevo.lista(), playlistsVireluna())) {
        // Marked before the playlist opens: going back loads the page again, and that load ends in
        // this method, which would otherwise open the same playlist once more.
        abrir->marcar();
        m_m.nav.setPlaylist(pl);
    }
}

// Plays the chart as a playlist starting at this item, so the rest of the chart is in the same
// list. The queue then carries the chart's id, which buscandoEnTop looks for.
void VistaInicio::tocarTop(const TopItem& item)
{
    m_m.cola.tocar(m_datos->plTop(), DatosInicio::indiceTop(item), false);
}

// Fills the header from the current data and can be called at any time. Being offline wins over an
// earlier failed load when the line for an empty chart is chosen.
void VistaInicio::ponerCabecera()
{
    const QList<TopItem>& top = m_datos->top();
    if (top.isEmpty()) {
        m_fondo->setPortada(std::nullopt);
        m_portada->setTema(std::nullopt);
        m_tituloUno->setTexto(QStringLiteral("Vireluna"));
        // Offline nothing loads, so the header says why it is empty; online a failed load says so, and
        // the next visit asks again.
        const Red* red = Programa::buscar<Red>();
        // Without a network object the page counts as online.
        const bool enLinea = !red || red->conectada();
        m_artistaUno->setText(!enLinea           ? textoTopSinRed()
                              : m_datos->topFallo() ? textoTopFallido()
                                                    : L("Cargando lo Hot…"));
    } else {
        // The cover widget takes a track, not a chart item, so a blank track carrying only the
        // cover stands in for it. The backdrop's address comes from the same track, which keeps
        // the two pictures alike.
        Tema cubierta;
        cubierta.portada = top.constFirst().portada;
        m_portada->setTema(cubierta);
        m_fondo->setPortada(Portada::direccion(cubierta));
        m_tituloUno->setTexto(top.constFirst().titulo);
        m_artistaUno->setText(top.constFirst().artista);
    }
    m_tocar->setEnabled(!top.isEmpty());
    m_hot->setEnabled(!m_datos->hot().isEmpty());
    // Also needed on the first fill: the play button gets its text only there.
    ponerBuscando();
}

// The id being looked for means a chart item only while the queue plays the chart; in another
// playlist the same number could belong to an unrelated track and light up a row here.
std::optional<qint64> VistaInicio::buscandoEnTop() const
{
    const bool esTop = m_m.cola.pl() && m_m.cola.pl()->id == QStringLiteral("top50");
    return esTop ? m_m.cola.buscando() : std::nullopt;
}

void VistaInicio::ponerBuscando()
{
    const std::optional<qint64> buscando = buscandoEnTop();
    // The button stands for the number one, whose item id is 1. An empty optional is not equal to
    // 1, so with no search running the text goes back to the normal one.
    m_tocar->setText(buscando == 1 ? L("Buscando…") : L("Tocar"));
    // Only rows already made are in the list; a row made later reads the search state as it is
    // created. With no search running, the test is false for each row and clears its mark.
    for (FilaTop* fila : std::as_const(m_filasTop))
        fila->setBuscando(buscando && *buscando == fila->item().id);
}

QWidget* VistaInicio::filaPlaylists(const QList<PlaylistVireluna>& pls)
{
    // The cards are made on demand, after this method has returned, so the list is captured by
    // copy. A reference would dangle: some callers pass lists that live only inside ponerEstantes.
    return filaDesplazable(new FilaPerezosa(pls.size(), 20, QMargins(28, 6, 28, 6), [this, pls](qsizetype i) {
        const PlaylistVireluna& pl = pls.at(i);
        return new TarjetaPlaylist(
            pl, [this, pl] { m_m.nav.setPlaylist(pl); }, [this, pl] { m_m.cola.tocar(pl, 0, false); }, &m_m.por);
    }));
}

QWidget* VistaInicio::estanteTop()
{
    auto* contenido = new QWidget;
    auto* columna = new QVBoxLayout(contenido);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(4);
    auto* comoPlaylist = enlace(L("Ver como playlist · Aleatorio y arrastrar ›"));
    connect(comoPlaylist, &QPushButton::clicked, this, [this] { m_m.nav.setPlaylist(m_datos->plTop()); });
    auto* filaEnlace = new QHBoxLayout;
    filaEnlace->setContentsMargins(32, 0, 32, 0);
    filaEnlace->addWidget(comoPlaylist);
    filaEnlace->addStretch(1);
    columna->addLayout(filaEnlace);

    const QList<TopItem>& top = m_datos->top();
    // Folded, the shelf shows at most kFilasTop items, or fewer when the chart is shorter. The
    // choice is a member of the page, so it survives the shelves being rebuilt.
    const qsizetype cuantas = m_verTodo ? top.size() : std::min<qsizetype>(top.size(), DatosInicio::kFilasTop);
    // Two columns, filled row by row; a row is made as the page brings it near sight.
    const int alto = FilaTop(TopItem{}, {}).sizeHint().height();
    // The grid needs the row height before any row exists, hence the measuring of a blank row
    // above. The function holds its own copy of the chart, so the indices stay valid even if a new
    // chart arrives before a row is made.
    columna->addWidget(new RejillaPerezosa(cuantas, 2, alto, 18, 4, QMargins(22, 0, 22, 0), [this, top](qsizetype i) {
        const TopItem& item = top.at(i);
        auto* fila = new FilaTop(item, [this](const TopItem& t) { tocarTop(t); }, buscandoEnTop() == item.id,
                                 m_datos->plTop(), &m_m.cola, ModelosFila{.dl = &m_m.dl});
        // Registers the row so that ponerBuscando can reach it. These are plain pointers, valid
        // only until the shelves are rebuilt.
        m_filasTop.append(fila);
        return fila;
    }));
    // A chart that fits in the folded shelf gets no link, since there would be nothing more to
    // show.
    if (top.size() > DatosInicio::kFilasTop) {
        auto* mas = enlace(m_verTodo ? L("Ver menos") : L("Ver los %lld", static_cast<qint64>(top.size())));
        connect(mas, &QPushButton::clicked, this, [this] {
            m_verTodo = !m_verTodo;
            ponerEstantes();
        });
        auto* filaMas = new QHBoxLayout;
        filaMas->setContentsMargins(32, 0, 32, 0);
        filaMas->addWidget(mas);
        filaMas->addStretch(1);
        columna->addLayout(filaMas);
    }
    return contenido;
}

QWidget* VistaInicio::estanteTiendas()
{
    auto* fila = new QWidget;
    auto* capa = new QHBoxLayout(fila);
    capa->setContentsMargins(28, 0, 28, 0);
    capa->setSpacing(8);
    for (const GrupoExplorar& g : m_datos->tiendas()) {
        // A push button takes "&" as a shortcut mark, so the name goes through textoPlano::menu
        // first. The count is written with the digits and separators of the app's current
        // language.
        auto* b = new QPushButton(textoPlano::menu(g.nombre) + QStringLiteral(" · ") + Idioma::localeActual().toString(g.nuevos));
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QPushButton::clicked, this, [this, g] {
            m_m.nav.setSeccion(Seccion::filtro(Filtro(QStringLiteral("tienda"), g.id, g.nombre)));
        });
        capa->addWidget(b, 0, Qt::AlignVCenter);
    }
    auto* todas = new QPushButton(L("Todas las tiendas ›"));
    todas->setCursor(Qt::PointingHandCursor);
    QPalette paleta = todas->palette();
    paleta.setColor(QPalette::ButtonText, colores::pool());
    todas->setPalette(paleta);
    connect(todas, &QPushButton::clicked, this, [this] {
        // Stored before the section changes, so the choice is already in place when the explore
        // section opens.
        Preferencias::shared().fijar(claves::explorarTab, QStringLiteral("tiendas"));
        m_m.nav.setSeccion(Seccion::de(Seccion::Caso::explorar));
    });
    capa->addWidget(todas, 0, Qt::AlignVCenter);
    return filaDesplazable(fila);
}

// Throws away the whole block of shelves and builds it again from the current data, so it can be
// called after any change. Shelves without data are left out; only the house playlists are always
// there.
void VistaInicio::ponerEstantes()
{
    if (m_estantes) {
        m_columna->removeWidget(m_estantes);
        // Deletion waits for the event loop, and until then the old block, now out of the layout,
        // would stay painted over the new one. It cannot be deleted at once because the link that
        // unfolds the chart calls this method from inside the block.
        m_estantes->hide();
        m_estantes->deleteLater();
    }
    // The old rows go away with their block; a pointer left here would be followed by the next
    // ponerBuscando after its row is gone. estanteTop fills the list again.
    m_filasTop.clear();
    m_estantes = new QWidget;
    auto* columna = new QVBoxLayout(m_estantes);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(34);
    const auto estante = [columna](const QString& titulo, const std::optional<QString>& sub, QWidget* contenido) {
        columna->addWidget(new Estante(titulo, sub, contenido));
    };

    if (!m_datos->top().isEmpty())
        estante(QStringLiteral("Top 50 Latino"), L("suena de la Fonarium"), estanteTop());
    if (!m_m.nuevo.semanas().isEmpty())
        estante(L("Lo nuevo"), L("lo que entró al pool de Vireluna esta semana"), filaPlaylists(m_m.nuevo.semanas()));
    estante(L("Playlists de Vireluna"), L("un solo estilo cada una · entra o dale play"),
            filaPlaylists(playlistsVireluna()));
    // The copied lists are split by where they come from, and each group is its own shelf. The
    // date in a subtitle is that of the first list of its group.
    const DatosInicio::Copias copias = DatosInicio::copias(m_m.nuevo.lista());
    if (!copias.apple.isEmpty())
        estante(L("Playlists de Apple Music"),
                L("copias de las de Apple Music · al día %@", fechaCorta(copias.apple.constFirst().actualizada)),
                filaPlaylists(copias.apple));
    if (!copias.spotify.isEmpty())
        estante(L("Playlists de Spotify"),
                L("copias de las de Spotify · al día %@", fechaCorta(copias.spotify.constFirst().actualizada)),
                filaPlaylists(copias.spotify));
    if (!copias.otras.isEmpty())
        estante(L("Más playlists"), std::nullopt, filaPlaylists(copias.otras));
    if (!m_datos->hot().isEmpty())
        estante(L("Lo más Hot en Vireluna"), L("lo que más están bajando los DJs"),
                filaBaldosas(m_datos->hot(), m_m.rep, m_m.dl));
    if (!m_datos->tiendas().isEmpty())
        estante(L("Tiendas con música nueva"), L("lo que entró este mes"), estanteTiendas());
    // The place is found anew each time because the banner and the DJs' shelf are optional. With
    // both, the column holds banner, header, filters, DJs and stretch at 0 to 4; the shelves go in
    // at 4 and the stretch moves to 5.
    m_columna->insertWidget(m_columna->indexOf(m_djs ? m_djs : m_favoritos) + 1, m_estantes);
    // At once, not on the layout's next pass: the rows are in place when the data is.
    m_estantes->show();
    ponerBuscando();
}
