/*
 * Mirrors the player in a strip of widgets and passes clicks and seeks back to it. Three refresh
 * methods split the work: alCambiarTema for the track's cover and texts, transporte for the button
 * icons and reloj for the slider. Each reads the player anew when a signal arrives, so they can
 * run in any order and any number of times. The player is held through a QPointer, and the code
 * that uses it later checks that it still exists.
 */
#include "companion/columna/minireproductor.h"

#include "app/idioma.h"
#include "app/navegacion.h"
#include "player/reproductor.h"
#include "player/tiempo.h"
#include "player/vistas/mandosreproductor.h"
#include "tracks/lineatexto.h"
#include "tracks/portada.h"
#include "ui/iconos.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

MiniReproductor::MiniReproductor(QWidget* parent)
    : MiniReproductor(Reproductor::shared(), Tiempo::shared(), Navegacion::shared(), parent)
{
}

MiniReproductor::MiniReproductor(Reproductor& rep, Tiempo& tiempo, Navegacion& nav, QWidget* parent)
    : QWidget(parent)
    , m_rep(&rep)
    , m_tiempo(tiempo)
    , m_nav(nav)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(10, 8, 10, 8);
    columna->setSpacing(5);

    auto* fila = new QHBoxLayout();
    fila->setSpacing(8);
    m_origen = new BotonAhora(this);
    m_origen->setCursor(Qt::PointingHandCursor);
    // Without a focus policy a click here leaves the keyboard where it was, for example in the
    // companion's search field. The slider does the same.
    m_origen->setFocusPolicy(Qt::NoFocus);
    auto* ahora = new QHBoxLayout(m_origen);
    ahora->setContentsMargins(0, 0, 0, 0);
    ahora->setSpacing(8);
    m_portada = new Portada(std::nullopt, 34, m_origen);
    ahora->addWidget(m_portada, 0, Qt::AlignVCenter);
    auto* textos = new QVBoxLayout();
    textos->setContentsMargins(0, 0, 0, 0);
    textos->setSpacing(1);
    m_titulo = new LineaTexto(12, QFont::DemiBold, m_origen);
    m_artista = new LineaTexto(10.5, QFont::Normal, m_origen);
    textos->addWidget(m_titulo);
    textos->addWidget(m_artista);
    ahora->addLayout(textos, 1);
    // Nothing happens without an origin; with one, navigation leaves the companion first.
    connect(m_origen, &QAbstractButton::clicked, this, [this] {
        // The origin is read at the moment of the click, so it belongs to what is playing then and
        // not to what played when the strip was built.
        if (m_rep)
            m_nav.ir(m_rep->origen());
    });
    fila->addWidget(m_origen, 1);

    m_anterior = mandos::botonPlano(13, this);
    m_play = mandos::botonPlano(24, this);
    m_siguiente = mandos::botonPlano(13, this);
    for (QToolButton* b : {m_anterior, m_play, m_siguiente})
        fila->addWidget(b, 0, Qt::AlignVCenter);
    // Loading does not disable the middle button: the player decides.
    mandos::conectarTransporte(m_anterior, m_play, m_siguiente, m_rep);
    columna->addLayout(fila);

    m_deslizador = new QSlider(Qt::Horizontal, this);
    m_deslizador->setFocusPolicy(Qt::NoFocus);
    m_deslizador->setFixedHeight(14);
    mandos::tintar(m_deslizador);
    // The slider's traffic passes through this object in both directions: reloj hands it the
    // player's position, and this callback takes the chosen position to the player.
    m_ritmo = new RitmoBusqueda(*m_deslizador, [this](double s) {
        if (m_rep)
            m_rep->ir(s);
    });
    columna->addWidget(m_deslizador);

    connect(&rep, &Reproductor::actualChanged, this, &MiniReproductor::alCambiarTema);
    connect(&rep, &Reproductor::sonandoChanged, this, &MiniReproductor::transporte);
    connect(&rep, &Reproductor::cargandoChanged, this, &MiniReproductor::transporte);
    connect(&tiempo, &Tiempo::posicionChanged, this, &MiniReproductor::reloj);
    connect(&tiempo, &Tiempo::duracionChanged, this, &MiniReproductor::reloj);
    // The signals tell of later changes only; these three calls fill the strip with the player's
    // present state.
    alCambiarTema();
    transporte();
    reloj();
}

QString MiniReproductor::titulo() const
{
    return m_titulo->texto();
}

QString MiniReproductor::artista() const
{
    return m_artista->texto();
}

QAbstractButton* MiniReproductor::botonOrigen() const
{
    return m_origen;
}

void MiniReproductor::paintEvent(QPaintEvent*)
{
    // The bar's material: a shade above the column's background.
    QPainter p(this);
    // lighter(118) is 18 percent brighter than the palette's window colour, so the bar follows a
    // change of palette.
    p.fillRect(rect(), palette().color(QPalette::Window).lighter(118));
}

void MiniReproductor::changeEvent(QEvent* evento)
{
    QWidget::changeEvent(evento);
    // Texts are translated and icons coloured at the moment they are set, so both have to be set
    // again. The slider's position depends on neither, and reloj is not needed.
    if (evento->type() == QEvent::LanguageChange || evento->type() == QEvent::PaletteChange) {
        alCambiarTema();
        transporte();
    }
}

void MiniReproductor::alCambiarTema()
{
    // No player and no current track end in the same empty value, which shows the two idle texts
    // and a cover without a track.
    const std::optional<Tema> t = m_rep ? m_rep->actual() : std::nullopt;
    m_portada->setTema(t);
    m_origen->setToolTip(L("Ir a la lista de donde suena"));
    m_titulo->setTexto(t ? t->titulo : L("Nada sonando"));
    m_artista->setTexto(t ? t->artista : L("Doble clic en un tema para oírlo"));
    // Taken from the palette each time, so a palette change reaches the artist line through
    // changeEvent.
    QColor sec = palette().color(QPalette::WindowText);
    sec.setAlphaF(0.6f);
    m_artista->setColor(sec);
}

void MiniReproductor::transporte()
{
    if (!m_rep)
        return;
    const QColor texto = palette().color(QPalette::WindowText);
    // Each symbol named where it is used, so the icon check finds them.
    if (m_rep->cargando()) {
        // Loading is tested first, so the hourglass wins even if the player reports that it is
        // playing too. m_simboloPlay points to a string literal, which needs no owner, and must
        // change together with the icon.
        m_simboloPlay = "hourglass";
        m_play->setIcon(iconos::icono("hourglass", texto));
    } else if (m_rep->sonando()) {
        m_simboloPlay = "pause.circle.fill";
        m_play->setIcon(iconos::icono("pause.circle.fill", texto));
    } else {
        m_simboloPlay = "play.circle.fill";
        m_play->setIcon(iconos::icono("play.circle.fill", texto));
    }
    m_anterior->setIcon(iconos::icono("backward.fill", texto));
    m_siguiente->setIcon(iconos::icono("forward.fill", texto));
}

void MiniReproductor::reloj()
{
    if (!m_rep)
        return;
    const double duracion = m_rep->duracion();
    // An infinite or NaN duration becomes 0 and then 1, and a real one of 0.4 also becomes 1, so
    // the slider's range is never empty. A duration of 245.5 passes unchanged.
    m_ritmo->poner(m_rep->posicion(), std::max(1.0, std::isfinite(duracion) ? duracion : 0.0));
}
