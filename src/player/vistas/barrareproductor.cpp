/*
 * Builds the playback strip once and then keeps it in step with the models. Signals from the
 * player, the clock and the video frame call small refresh methods, which read the models again
 * and set texts, icons and sliders. Clicks and drags go the other way, straight to the models, and
 * come back as signals. The widgets must exist before any refresh runs, so construir() goes first.
 * The player is held by a QPointer and tested before use, since it may go before the bar does.
 */
#include "barrareproductor.h"

#include "app/idioma.h"
#include "app/navegacion.h"
#include "catalogue/descargas.h"
#include "player/reproductor.h"
#include "player/tiempo.h"
#include "player/vistas/cuadrovideo.h"
#include "player/vistas/mandosreproductor.h"
#include "player/vistas/vecinospantallasreproductor.h"
#include "tracks/agarradera.h"
#include "tracks/lineatexto.h"
#include "tracks/origen.h"
#include "tracks/portada.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Both side blocks get this same width, so the transport between them has equal neighbours.
constexpr int kAnchoLado = 300;
constexpr int kAnchoTransporte = 560;
constexpr int kAnchoVolumen = 110;
// The sliders work in thousandths: milliseconds for the seek slider, a thousandth of full volume.
constexpr double kEscala = 1000.0;

// The colour is worked out from the palette at the moment of the call; a later palette change
// shows only when the caller asks again.
QColor secundario(const QWidget* w)
{
    QColor c = w->palette().color(QPalette::WindowText);
    c.setAlphaF(0.6f);
    return c;
}

} // namespace

// Hands the program-wide instances to the full constructor, which does all the work.
BarraReproductor::BarraReproductor(QWidget* parent)
    : BarraReproductor(Reproductor::shared(), Tiempo::shared(), Navegacion::shared(), Descargas::shared(),
                       &CuadroVideo::shared(), VecinosPantallasReproductor::shared(), parent)
{
}

BarraReproductor::BarraReproductor(Reproductor& rep, Tiempo& tiempo, Navegacion& nav, Descargas& dl,
                                   CuadroVideo* video, VecinosPantallasReproductor& vecinos, QWidget* parent)
    : QWidget(parent), m_rep(&rep), m_tiempo(tiempo), m_nav(nav), m_dl(dl), m_cuadro(video), m_vecinos(vecinos)
{
    setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    construir();

    if (m_vecinos.pantalla)
        m_vecinos.pantalla->alCambiar(this, [this] { pantallaCambio(); });
    connect(&rep, &Reproductor::actualChanged, this, &BarraReproductor::alCambiarTema);
    connect(&rep, &Reproductor::errorChanged, this, &BarraReproductor::lineas);
    connect(&rep, &Reproductor::origenChanged, this, &BarraReproductor::lineas);
    connect(&rep, &Reproductor::sonandoChanged, this, &BarraReproductor::transporte);
    connect(&rep, &Reproductor::cargandoChanged, this, &BarraReproductor::transporte);
    connect(&rep, &Reproductor::volumenChanged, this, &BarraReproductor::volumen);
    // The clock object only says when to refresh; reloj() reads both values through the player.
    // One slot serves both signals because position and length are set on the slider together.
    connect(&tiempo, &Tiempo::posicionChanged, this, &BarraReproductor::reloj);
    connect(&tiempo, &Tiempo::duracionChanged, this, &BarraReproductor::reloj);
    if (video)
        connect(video, &CuadroVideo::ocultoChanged, this, &BarraReproductor::videoCambio);

    // Signals tell only of later changes, so the present state is drawn once by hand. The external
    // screen's button is covered by textos(), the video button by alCambiarTema() through
    // herramientas().
    textos();
    alCambiarTema();
    transporte();
    reloj();
    volumen();
}

void BarraReproductor::construir()
{
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(16, 10, 16, 10);
    fila->setSpacing(16);

    // 1. Now playing: one button back to where the music came from.
    m_ahora = new BotonAhora(this);
    m_ahora->setFixedWidth(kAnchoLado);
    m_ahora->setCursor(Qt::PointingHandCursor);
    // Without a focus policy a click here leaves the keyboard focus where it was.
    m_ahora->setFocusPolicy(Qt::NoFocus);
    auto* ahora = new QHBoxLayout(m_ahora);
    ahora->setContentsMargins(0, 0, 0, 0);
    ahora->setSpacing(10);
    m_portada = new Portada(std::nullopt, 46, m_ahora);
    ahora->addWidget(m_portada, 0, Qt::AlignVCenter);
    auto* columna = new QVBoxLayout();
    columna->setSpacing(2);
    columna->setContentsMargins(0, 0, 0, 0);
    m_titulo = new LineaTexto(13, QFont::DemiBold, m_ahora);
    columna->addWidget(m_titulo);
    m_filaArtista = new QWidget(m_ahora);
    auto* filaArtista = new QHBoxLayout(m_filaArtista);
    filaArtista->setContentsMargins(0, 0, 0, 0);
    filaArtista->setSpacing(5);
    m_artista = new LineaTexto(11.5, QFont::Normal, m_filaArtista);
    // The label needs a track to be built, so it gets an empty one; its row stays hidden until
    // alCambiarTema() has a real one.
    m_etiqueta = new EtiquetaOrigen(Tema{}, m_filaArtista);
    filaArtista->addWidget(m_artista, 0);
    filaArtista->addWidget(m_etiqueta, 0);
    filaArtista->addStretch(1);
    columna->addWidget(m_filaArtista);
    m_origen = new LineaTexto(10.5, QFont::Normal, m_ahora);
    columna->addWidget(m_origen);
    ahora->addLayout(columna, 1);
    // The member is a plain QWidget pointer, so the cast is needed to reach clicked; it relies on
    // BotonAhora deriving from QAbstractButton.
    connect(static_cast<QAbstractButton*>(m_ahora), &QAbstractButton::clicked, this, [this] {
        // Nothing happens without an origin.
        if (m_rep)
            m_nav.ir(m_rep->origen());
    });
    fila->addWidget(m_ahora, 0);

    // 2. Transport.
    auto* transporte = new QWidget(this);
    transporte->setMaximumWidth(kAnchoTransporte);
    auto* col = new QVBoxLayout(transporte);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    auto* botones = new QHBoxLayout();
    botones->setSpacing(22);
    botones->addStretch(1);
    m_anterior = mandos::botonPlano(15, transporte);
    m_play = mandos::botonPlano(30, transporte);
    m_siguiente = mandos::botonPlano(15, transporte);
    for (QToolButton* b : {m_anterior, m_play, m_siguiente})
        botones->addWidget(b, 0, Qt::AlignVCenter);
    botones->addStretch(1);
    col->addLayout(botones);
    mandos::conectarTransporte(m_anterior, m_play, m_siguiente, m_rep);

    auto* tiempos = new QHBoxLayout();
    tiempos->setSpacing(8);
    // In a fixed-width font "1:11" and "1:48" are equally wide, so the slider beside the labels
    // does not shift at every second.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(letras::tamano(10.5));
    m_transcurrido = new QLabel(transporte);
    m_total = new QLabel(transporte);
    for (QLabel* l : {m_transcurrido, m_total}) {
        l->setFont(mono);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, secundario(this));
        l->setPalette(p);
    }
    m_seek = new QSlider(Qt::Horizontal, transporte);
    m_seek->setFocusPolicy(Qt::NoFocus);
    m_seek->setFixedHeight(16);
    mandos::tintar(m_seek);
    tiempos->addWidget(m_transcurrido);
    tiempos->addWidget(m_seek, 1);
    tiempos->addWidget(m_total);
    col->addLayout(tiempos);
    // The user's seeks pass through this object, which spaces them out. The player is tested
    // inside the callback, at the time the seek is really sent.
    m_ritmo = new RitmoBusqueda(*m_seek, [this](double s) {
        if (m_rep)
            m_rep->ir(s);
    });
    fila->addWidget(transporte, 1);

    // 3. Tools.
    auto* herramientas = new QWidget(this);
    herramientas->setFixedWidth(kAnchoLado);
    m_filaHerramientas = new QHBoxLayout(herramientas);
    m_filaHerramientas->setContentsMargins(0, 0, 0, 0);
    m_filaHerramientas->setSpacing(6);
    // The leading stretch takes the spare width and pushes the tools to the right edge.
    m_filaHerramientas->addStretch(1);
    // This thin widget also marks a place in the row: herramientas() looks up its index and
    // inserts the like button and the handle just before it.
    m_espacioAgarradera = new QWidget(herramientas);
    m_espacioAgarradera->setFixedWidth(8 - 6);
    m_espacioAgarradera->hide();
    m_filaHerramientas->addWidget(m_espacioAgarradera);
    m_video = mandos::botonPlano(15, herramientas);
    m_video->setIcon(iconos::icono("film", colores::cinarium()));
    connect(m_video, &QToolButton::clicked, this, [this] {
        if (m_cuadro)
            m_cuadro->mostrar();
    });
    m_filaHerramientas->addWidget(m_video);
    m_pantalla = mandos::botonPlano(15, herramientas);
    connect(m_pantalla, &QToolButton::clicked, this, [this] {
        if (m_vecinos.pantalla)
            m_vecinos.pantalla->alternar();
    });
    m_filaHerramientas->addWidget(m_pantalla);
    // AirPlay has no counterpart here (see the README): no route picker.
    m_mudo = new QLabel(herramientas);
    m_mudo->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the bar watches its mouse events in eventFilter().
    m_mudo->installEventFilter(this);
    m_filaHerramientas->addWidget(m_mudo);
    m_volumen = new QSlider(Qt::Horizontal, herramientas);
    m_volumen->setRange(0, static_cast<int>(kEscala));
    m_volumen->setFixedWidth(kAnchoVolumen);
    m_volumen->setFixedHeight(16);
    m_volumen->setFocusPolicy(Qt::NoFocus);
    mandos::tintar(m_volumen);
    // The signal also fires when volumen() moves the slider. Without the m_poniendo test the
    // rounded value would go back to the player: 0.1234 becomes 123 and would return as 0.123.
    connect(m_volumen, &QSlider::valueChanged, this, [this](int v) {
        if (!m_poniendo && m_rep)
            m_rep->setVolumen(static_cast<float>(v / kEscala));
    });
    m_filaHerramientas->addWidget(m_volumen);
    fila->addWidget(herramientas, 0);
}

// Sets every tooltip that does not depend on state; runs at construction and again on a language
// change.
void BarraReproductor::textos()
{
    m_ahora->setToolTip(L("Ir a la lista de donde suena"));
    // The keys as this platform writes them ("Ctrl+Left"); the Mac's ⌘ would mean nothing here.
    m_anterior->setToolTip(L("Anterior (%@)", QKeySequence(Qt::CTRL | Qt::Key_Left).toString(QKeySequence::NativeText)));
    m_play->setToolTip(L("Reproducir o pausar (espacio)"));
    m_siguiente->setToolTip(
        L("Siguiente (%@)", QKeySequence(Qt::CTRL | Qt::Key_Right).toString(QKeySequence::NativeText)));
    m_video->setToolTip(L("Ver el video otra vez"));
    // These two choose their wording by state, so they are run again instead of having their texts
    // set here.
    pantallaCambio();
    lineas();
}

void BarraReproductor::changeEvent(QEvent* evento)
{
    QWidget::changeEvent(evento);
    if (evento->type() == QEvent::LanguageChange) {
        textos();
        // The idle title is translated too. The track is the same, so herramientas() keeps the
        // like button and the handle it has.
        alCambiarTema();
    }
}

void BarraReproductor::paintEvent(QPaintEvent*)
{
    // The bar's own material: a shade above the window's background.
    QPainter p(this);
    // A factor of 118 raises the colour's brightness by 18 percent; pure black would stay black.
    p.fillRect(rect(), palette().color(QPalette::Window).lighter(118));
}

// --- What follows the models ---------------------------------------------------------------------

void BarraReproductor::alCambiarTema()
{
    // A player that is gone counts as no track, so the bar falls back to its idle text.
    const std::optional<Tema> t = m_rep ? m_rep->actual() : std::nullopt;
    m_portada->setTema(t);
    // With no track the label keeps the previous one, which does not show because the next line
    // hides its whole row.
    if (t)
        m_etiqueta->setTema(*t);
    m_filaArtista->setVisible(t.has_value());
    m_artista->setTexto(t ? t->artista : QString());
    m_artista->setColor(secundario(this));
    m_titulo->setTexto(t ? t->titulo : L("Escoge algo para escuchar"));
    // The origin line depends on the track as well: without one, a known origin is not shown.
    lineas();
    herramientas();
}

// Fills the third line by priority: an error first, then the origin if a track is loaded, else
// nothing.
void BarraReproductor::lineas()
{
    if (!m_rep)
        return;
    const std::optional<QString>& error = m_rep->error();
    const std::optional<OrigenSonido>& origen = m_rep->origen();
    QFont f = m_origen->font();
    if (error) {
        // The error takes the origin line's place until the player clears it.
        f.setPixelSize(letras::tamano(11));
        m_origen->setFont(f);
        m_origen->setColor(colores::zenobra());
        m_origen->setTexto(*error);
        m_origen->show();
    } else if (origen && m_rep->actual()) {
        // The size is set again each time because the error branch leaves the font at its larger
        // size.
        f.setPixelSize(letras::tamano(10.5));
        m_origen->setFont(f);
        m_origen->setColor(colores::pool());
        m_origen->setTexto(L("Sonando desde ") + origen->nombre + QStringLiteral(" ›"));
        m_origen->show();
    } else {
        m_origen->setTexto(QString());
        m_origen->hide();
    }
}

void BarraReproductor::transporte()
{
    if (!m_rep)
        return;
    // Loading wins over playing when both are true. This name is what simboloReproducir() reports,
    // so its choice must match the icon chain below.
    m_simboloPlay = m_rep->cargando() ? "hourglass" : m_rep->sonando() ? "pause.circle.fill" : "play.circle.fill";
    const QColor texto = palette().color(QPalette::WindowText);
    // The three symbols the button can show, named so the icon check finds them.
    if (m_rep->cargando())
        m_play->setIcon(iconos::icono("hourglass", texto));
    else if (m_rep->sonando())
        m_play->setIcon(iconos::icono("pause.circle.fill", texto));
    else
        m_play->setIcon(iconos::icono("play.circle.fill", texto));
    m_anterior->setIcon(iconos::icono("backward.fill", texto));
    m_siguiente->setIcon(iconos::icono("forward.fill", texto));
}

void BarraReproductor::reloj()
{
    if (!m_rep)
        return;
    const double duracion = m_rep->duracion();
    const double posicion = m_rep->posicion();
    // The labels get the raw values, since mmss() itself turns a non-finite time into "0:00".
    m_transcurrido->setText(mmss(posicion));
    m_total->setText(mmss(duracion));
    // The slider's range must not be empty, so the top is at least one second: a length of 0 or
    // infinity gives 1.0, while 245.3 stays 245.3.
    const double tope = std::max(1.0, std::isfinite(duracion) ? duracion : 0.0);
    m_ritmo->poner(posicion, tope);
}

void BarraReproductor::volumen()
{
    if (!m_rep)
        return;
    const float v = m_rep->volumen();
    // setValue() emits valueChanged before it returns, so the flag has to be up around exactly
    // this call.
    m_poniendo = true;
    // Rounding matters: 0.29 as a float is slightly less than 0.29, and a bare cast would give 289
    // instead of 290.
    m_volumen->setValue(static_cast<int>(std::round(v * kEscala)));
    m_poniendo = false;
    const int lado = letras::pixeles(13);
    // The pixmap is drawn for the screen's pixel ratio, so the icon stays sharp on dense displays.
    const qreal escala = devicePixelRatioF();
    // Only an exact zero shows as muted. A level of 0.0004 puts the slider at 0 but still shows
    // the sounding speaker.
    if (v == 0.0f) {
        m_simboloVol = "speaker.slash.fill";
        m_mudo->setPixmap(iconos::pixmap("speaker.slash.fill", lado, secundario(this), escala));
    } else {
        m_simboloVol = "speaker.wave.2.fill";
        m_mudo->setPixmap(iconos::pixmap("speaker.wave.2.fill", lado, secundario(this), escala));
    }
}

void BarraReproductor::herramientas()
{
    const std::optional<Tema> t = m_rep ? m_rep->actual() : std::nullopt;
    // The like button and the handle belong to one track: made anew when the track changes.
    if (t != m_temaHerramientas) {
        m_temaHerramientas = t;
        // Deleting a widget also takes it out of the layout and empties its QPointer, so meGusta()
        // and agarradera() return null until new ones are made.
        delete m_meGusta.data();
        delete m_agarradera.data();
        if (t) {
            // The index is looked up after the deletions, which shift it. Here the marker stands
            // at 1, after the stretch; the like button then goes to 1, the handle to 2 and the
            // marker ends at 3.
            int donde = m_filaHerramientas->indexOf(m_espacioAgarradera);
            if (m_vecinos.meGusta) {
                // The lender may give no button. The index moves on only after an insertion, so
                // the handle then takes the free place.
                if (QWidget* mg = m_vecinos.meGusta->crear(*t, 15)) {
                    mg->setParent(m_espacioAgarradera->parentWidget());
                    m_filaHerramientas->insertWidget(donde++, mg);
                    m_meGusta = mg;
                }
            }
            auto* asa = new Agarradera(*t, 28, m_dl, m_espacioAgarradera->parentWidget());
            m_filaHerramientas->insertWidget(donde, asa);
            m_agarradera = asa;
        }
        m_espacioAgarradera->setVisible(t.has_value());
    }
    // This stays outside the block above: on the first call without a track nothing has changed,
    // yet the video button still needs its visibility set.
    videoCambio();
}

void BarraReproductor::videoCambio()
{
    const std::optional<Tema> t = m_rep ? m_rep->actual() : std::nullopt;
    // The button shows only for a video track whose frame still exists and is hidden.
    m_video->setVisible(t && t->esVideo && m_cuadro && m_cuadro->oculto());
}

void BarraReproductor::pantallaCambio()
{
    // Until the external screen exists its button takes no room.
    if (!m_vecinos.pantalla) {
        m_pantalla->hide();
        return;
    }
    const bool activa = m_vecinos.pantalla->activa();
    if (activa) {
        m_pantalla->setIcon(iconos::icono("tv.fill", colores::pool()));
        m_pantalla->setToolTip(L("Cerrar la pantalla externa"));
    } else {
        m_pantalla->setIcon(iconos::icono("tv", secundario(this)));
        m_pantalla->setToolTip(L("Video en la pantalla externa (proyector o TV)"));
    }
    // An earlier call without a screen may have hidden the button, so it is shown explicitly.
    m_pantalla->show();
}

bool BarraReproductor::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only a left press on the speaker label is handled; everything else goes to the base class.
    if (objeto == m_mudo && evento->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        // Muting does not remember the level: unmuting always comes back at 0.8.
        if (m_rep)
            m_rep->setVolumen(m_rep->volumen() == 0.0f ? 0.8f : 0.0f);
        // Returning true ends the press here, so neither the label nor the bar behind it receives
        // it.
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

// --- Reading back ----------------------------------------------------------------------------------

QString BarraReproductor::titulo() const
{
    return m_titulo->texto();
}

QString BarraReproductor::artista() const
{
    // isVisibleTo() asks whether the row would show if the bar did, so the answer is right even
    // while the window is hidden.
    return m_filaArtista->isVisibleTo(this) ? m_artista->texto() : QString();
}

QString BarraReproductor::lineaOrigen() const
{
    return m_origen->isVisibleTo(this) ? m_origen->texto() : QString();
}

bool BarraReproductor::lineaEsError() const
{
    // An error alone is not enough: the line must also be showing.
    return m_rep && m_rep->error().has_value() && m_origen->isVisibleTo(this);
}

QString BarraReproductor::tiempoTranscurrido() const
{
    // This is the label's text as formatted, such as "3:05" for 185.4 seconds.
    return m_transcurrido->text();
}

QString BarraReproductor::tiempoTotal() const
{
    return m_total->text();
}
