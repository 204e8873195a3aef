/*
 * Draws the controls and frames around the video in its three places: the panel, the corner
 * picture and full screen. Each place joins a FranjaVideo, the strip of text and buttons, to a
 * CapaVideo that shows the frames. Clicks go to the player or to CuadroVideo, and the views then
 * refresh from the signals of those two instead of changing themselves. The panel and the corner
 * picture share MarcoVideo and show or hide by the controller's flags, while the full-screen view
 * fades its strip as franjaVisible changes.
 */
#include "player/vistas/vistasvideo.h"

#include "app/idioma.h"
#include "player/reproductor.h"
#include "player/vistas/capavideo.h"
#include "player/vistas/cuadrovideo.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kAltoPanel = 300;
// 288 by 162 is a 16:9 picture (18 × 16 and 18 × 9), so a frame of that shape fills it without
// bars.
constexpr int kAnchoMini = 288;
constexpr int kAltoMini = 162;
constexpr int kMargenMini = 14;

// One line of text cut with an ellipsis when it does not fit.
class Linea : public QWidget
{
public:
    explicit Linea(QWidget* padre) : QWidget(padre)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void setTexto(const QString& t)
    {
        if (t == m_texto)
            return;
        m_texto = t;
        // The size hint is measured from the text, so the layout has to ask for it again.
        updateGeometry();
        update();
    }
    const QString& texto() const { return m_texto; }
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(m_texto), fontMetrics().height()}; }
    // A minimum width of zero lets the layout make the line narrower than its text, which is when
    // the ellipsis appears. Otherwise a long title would push the buttons out or widen the strip.
    QSize minimumSizeHint() const override { return {0, fontMetrics().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(m_texto, Qt::ElideRight, width()));
    }

private:
    QString m_texto;
};

// A frame whose children are clipped to a rounded rectangle.
class Redondeado : public QWidget
{
public:
    Redondeado(qreal radio, QWidget* padre) : QWidget(padre), m_radio(radio) {}

protected:
    void resizeEvent(QResizeEvent* evento) override
    {
        QWidget::resizeEvent(evento);
        QPainterPath camino;
        camino.addRoundedRect(QRectF(rect()), m_radio, m_radio);
        // A mask works in whole pixels and belongs to one size, so it is cut again from the
        // outline at each resize.
        setMask(QRegion(camino.toFillPolygon().toPolygon()));
    }

private:
    qreal m_radio;
};

// The shadow layer under the full-screen strip: black fading to clear, reaching below the strip.
class Sombra : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        // An alpha of 217 out of 255 is about 85 % black at the top, falling to nothing at the
        // bottom edge.
        g.setColorAt(0, QColor(0, 0, 0, 217));
        g.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(rect(), g);
    }
};

// The window's pieces are made before they are placed: without a parent yet, showing would open a
// window of their own. They show once placed (see the parent-change handling).
void mostrarSi(QWidget* w, bool ver)
{
    if (!w->parentWidget()) {
        if (!ver)
            w->hide();
        return;
    }
    w->setVisible(ver);
}

QToolButton* boton(QWidget* padre)
{
    auto* b = new QToolButton(padre);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    // Without focus on the buttons, a click in full screen leaves Escape and the other keys to the
    // window.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// --- Control strip -------------------------------------------------------------------------------

FranjaVideo::FranjaVideo(QWidget* parent) : FranjaVideo(Reproductor::shared(), CuadroVideo::shared(), false, parent)
{
}

// A mini strip has smaller type and margins and no full-screen button. m_completa must be null in
// that case, since the button loop, the connection and actualizar all test it.
FranjaVideo::FranjaVideo(Reproductor& rep, CuadroVideo& cv, bool mini, QWidget* parent)
    : QWidget(parent), m_rep(rep), m_cv(cv), m_mini(mini)
{
    setObjectName(QStringLiteral("franjaVideo"));
    const qreal puntos = mini ? 11 : 12;
    setFont(letras::conPuntos(font(), puntos, QFont::DemiBold));
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    pal.setColor(QPalette::ButtonText, Qt::white);
    pal.setColor(QPalette::Text, Qt::white);
    setPalette(pal);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* fila = new QHBoxLayout(this);
    fila->setSpacing(mini ? 4 : 10);
    fila->setContentsMargins(mini ? 8 : 12, mini ? 5 : 7, mini ? 8 : 12, mini ? 5 : 7);

    m_simbolo = iconos::etiqueta("film", letras::pixeles(11), colores::cinarium(), this);
    fila->addWidget(m_simbolo);
    auto* linea = new Linea(this);
    m_linea = linea;
    // The stretch gives the text all the spare width and keeps the buttons at the right end.
    fila->addWidget(linea, 1);
    fila->addSpacing(4);

    const QSize icono(letras::pixeles(puntos), letras::pixeles(puntos));
    m_alternar = boton(this);
    m_alternar->setIconSize(icono);
    m_siguiente = boton(this);
    m_siguiente->setIconSize(icono);
    m_siguiente->setIcon(iconos::icono("forward.fill", Qt::white));
    m_minimizar = boton(this);
    m_minimizar->setIconSize(icono);
    if (!mini) {
        m_completa = boton(this);
        m_completa->setIconSize(icono);
        m_completa->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    m_cerrar = boton(this);
    m_cerrar->setIconSize(icono);
    m_cerrar->setIcon(iconos::icono("xmark", Qt::white));
    // The corner picture has room for the symbols only.
    const Qt::ToolButtonStyle estilo = mini ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon;
    m_minimizar->setToolButtonStyle(estilo);
    m_cerrar->setToolButtonStyle(estilo);
    for (QToolButton* b : {m_alternar, m_siguiente, m_minimizar, m_completa, m_cerrar})
        if (b)
            fila->addWidget(b);

    // The action is followed by tocar, so using a button in full screen restarts the hide count.
    // Minimise and close need no such call, as both leave full screen.
    connect(m_alternar, &QToolButton::clicked, this, [this] {
        m_rep.alternar();
        m_cv.tocar();
    });
    connect(m_siguiente, &QToolButton::clicked, this, [this] {
        m_rep.siguiente();
        m_cv.tocar();
    });
    connect(m_minimizar, &QToolButton::clicked, &m_cv, &CuadroVideo::minimizar);
    if (m_completa)
        connect(m_completa, &QToolButton::clicked, &m_cv, &CuadroVideo::alternarCompleta);
    connect(m_cerrar, &QToolButton::clicked, &m_cv, &CuadroVideo::cerrar);

    // Whatever changes, the whole strip is worked out again from the player and the controller, so
    // the order in which these signals arrive does not matter.
    connect(&m_rep, &Reproductor::actualChanged, this, &FranjaVideo::actualizar);
    connect(&m_rep, &Reproductor::sonandoChanged, this, &FranjaVideo::actualizar);
    connect(&m_cv, &CuadroVideo::cambio, this, &FranjaVideo::actualizar);
    connect(&Idioma::shared(), &Idioma::codigoChanged, this, &FranjaVideo::actualizar);
    actualizar();
}

QString FranjaVideo::texto() const
{
    // m_linea holds the Linea stored by the constructor, so the cast is valid.
    return static_cast<Linea*>(m_linea)->texto();
}

bool FranjaVideo::muestraSimbolo() const
{
    // isHidden tells what actualizar chose for the symbol even while the strip itself is not on
    // screen; isVisible would then be false in both cases.
    return !m_simbolo->isHidden();
}

void FranjaVideo::setFondo(const QColor& fondo)
{
    m_fondo = fondo;
    update();
}

void FranjaVideo::paintEvent(QPaintEvent*)
{
    // With no valid colour nothing is painted, which lets the full-screen strip show the shadow
    // behind it.
    if (m_fondo.isValid())
        QPainter(this).fillRect(rect(), m_fondo);
}

void FranjaVideo::actualizar()
{
    const std::optional<Tema>& t = m_rep.actual();
    m_simbolo->setVisible(t.has_value());
    m_linea->setVisible(t.has_value());
    // Empty parts are left out before joining, so a title without an artist gives just the title,
    // with no dangling separator.
    QStringList partes;
    if (t) {
        if (!t->titulo.isEmpty())
            partes << t->titulo;
        if (!t->artista.isEmpty())
            partes << t->artista;
    }
    static_cast<Linea*>(m_linea)->setTexto(partes.join(QStringLiteral(" · ")));

    const bool completa = m_cv.completa();
    // Play and next appear in full screen only.
    m_alternar->setVisible(completa);
    m_siguiente->setVisible(completa);
    m_alternar->setIcon(iconos::icono(m_rep.sonando() ? "pause.fill" : "play.fill", Qt::white));
    m_alternar->setToolTip(L("Reproducir o pausar (espacio)"));
    m_siguiente->setToolTip(L("Siguiente"));

    // The button names what a click will do, not the present state: in the corner it offers to
    // enlarge.
    if (m_cv.minimizado()) {
        m_minimizar->setText(L("Agrandar"));
        m_minimizar->setIcon(iconos::icono("chevron.up", Qt::white));
        m_minimizar->setToolTip(L("Agrandar el video"));
    } else {
        m_minimizar->setText(L("Minimizar"));
        m_minimizar->setIcon(iconos::icono("chevron.down", Qt::white));
        m_minimizar->setToolTip(L("Minimizar el video a una esquina"));
    }
    if (m_completa) {
        if (completa) {
            m_completa->setText(L("Salir de pantalla completa"));
            m_completa->setIcon(iconos::icono("arrow.down.right.and.arrow.up.left", Qt::white));
            m_completa->setToolTip(L("Salir de pantalla completa (Esc)"));
        } else {
            m_completa->setText(L("Pantalla completa"));
            m_completa->setIcon(iconos::icono("arrow.up.left.and.arrow.down.right", Qt::white));
            m_completa->setToolTip(L("Pantalla completa (Esc para salir)"));
        }
    }
    m_cerrar->setText(L("Cerrar"));
    m_cerrar->setToolTip(L("Cerrar el video (la música sigue; 🎬 en la barra de abajo lo trae de vuelta)"));
}

// --- Panel ---------------------------------------------------------------------------------------

MarcoVideo::MarcoVideo(Reproductor& rep, CuadroVideo& cv, QWidget* parent) : QWidget(parent), m_rep(rep), m_cv(cv) {}

// Builds the rounded frame, with the strip above the picture, and returns it for the caller to
// place in a layout. The subclass constructor must call it before using m_franja or m_capa, which
// are set here. The connections only report later changes, so that constructor also calls
// actualizar once at its end.
QWidget* MarcoVideo::armar(QWidget* dentro, int radio, bool mini)
{
    auto* marco = new Redondeado(radio, dentro);
    auto* pila = new QVBoxLayout(marco);
    pila->setContentsMargins(0, 0, 0, 0);
    pila->setSpacing(0);
    m_franja = new FranjaVideo(m_rep, m_cv, mini, marco);
    // 235 out of 255 is about 92 % black.
    m_franja->setFondo(QColor(0, 0, 0, 235));
    pila->addWidget(m_franja);
    m_capa = new CapaVideo(m_rep, marco);
    pila->addWidget(m_capa);

    connect(&m_rep, &Reproductor::actualChanged, this, [this] { actualizar(); });
    connect(&m_cv, &CuadroVideo::cambio, this, [this] { actualizar(); });
    return marco;
}

bool MarcoVideo::event(QEvent* evento)
{
    // Qt hides a widget when its parent changes, and mostrarSi shows nothing that has no parent.
    // The visibility is therefore worked out again as soon as the piece is placed or moved.
    if (evento->type() == QEvent::ParentChange)
        actualizar();
    return QWidget::event(evento);
}

PanelVideo::PanelVideo(QWidget* parent) : PanelVideo(Reproductor::shared(), CuadroVideo::shared(), parent) {}

PanelVideo::PanelVideo(Reproductor& rep, CuadroVideo& cv, QWidget* parent) : MarcoVideo(rep, cv, parent)
{
    setObjectName(QStringLiteral("panelVideo"));
    // The controller needs the panel to find the main window, both for the screen to cover and for
    // the focus on leaving.
    m_cv.setPanel(this);
    auto* fuera = new QVBoxLayout(this);
    fuera->setContentsMargins(12, 8, 12, 0);
    fuera->addWidget(armar(this, 8, false));
    // Only the height is fixed; the width follows the window, and the picture is letterboxed
    // inside.
    m_capa->setFixedHeight(kAltoPanel);
    m_capa->setToolTip(L("Doble clic: pantalla completa"));
    connect(m_capa, &CapaVideo::dobleClic, &m_cv, &CuadroVideo::entrar);
    connect(&Idioma::shared(), &Idioma::codigoChanged, this,
            [this] { m_capa->setToolTip(L("Doble clic: pantalla completa")); });
    actualizar();
}

void PanelVideo::actualizar()
{
    // The same test as in VideoMini except for minimizado, so the two are not both wanted at once.
    // With a video playing, not closed and not in full screen, minimizado false picks this panel
    // and true picks the corner.
    mostrarSi(this, m_cv.hayVideo() && !m_cv.oculto() && !m_cv.minimizado() && !m_cv.completa());
}

// --- Corner picture ------------------------------------------------------------------------------

VideoMini::VideoMini(QWidget* parent) : VideoMini(Reproductor::shared(), CuadroVideo::shared(), parent) {}

VideoMini::VideoMini(Reproductor& rep, CuadroVideo& cv, QWidget* parent) : MarcoVideo(rep, cv, parent)
{
    setObjectName(QStringLiteral("videoMini"));
    auto* fuera = new QVBoxLayout(this);
    // The margin leaves room around the frame for the shadow to be drawn, and brings the total
    // width to 288 + 2 × 14 = 316.
    fuera->setContentsMargins(kMargenMini, kMargenMini, kMargenMini, kMargenMini);
    // The shadow sits on a clear holder, so it follows the rounded frame inside it.
    auto* sombra = new QWidget(this);
    auto* efecto = new QGraphicsDropShadowEffect(sombra);
    efecto->setColor(QColor(0, 0, 0, 140));
    efecto->setBlurRadius(14);
    efecto->setOffset(0, 6);
    sombra->setGraphicsEffect(efecto);
    fuera->addWidget(sombra);
    auto* l = new QVBoxLayout(sombra);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(armar(sombra, 10, true));
    // Held to the picture's width, so a long title is cut with an ellipsis instead of widening the
    // frame.
    m_franja->setFixedWidth(kAnchoMini);
    m_capa->setFixedSize(kAnchoMini, kAltoMini);
    m_capa->setToolTip(L("Clic: agrandar el video"));
    // minimizar is a toggle, and this picture shows only while minimised, so a click here brings
    // the panel back.
    connect(m_capa, &CapaVideo::clic, &m_cv, &CuadroVideo::minimizar);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&Idioma::shared(), &Idioma::codigoChanged, this,
            [this] { m_capa->setToolTip(L("Clic: agrandar el video")); });
    actualizar();
}

void VideoMini::actualizar()
{
    mostrarSi(this, m_cv.hayVideo() && !m_cv.oculto() && !m_cv.completa() && m_cv.minimizado());
    // Floating over its siblings, the picture has to take its own size and come to the front each
    // time it shows. This is skipped while it, or a widget that holds it, is hidden.
    if (isVisible()) {
        adjustSize();
        raise();
    }
}

// --- Full screen ---------------------------------------------------------------------------------

VistaVideoCompleta::VistaVideoCompleta(QWidget* parent)
    : VistaVideoCompleta(Reproductor::shared(), CuadroVideo::shared(), parent)
{
}

VistaVideoCompleta::VistaVideoCompleta(Reproductor& rep, CuadroVideo& cv, QWidget* parent) : QWidget(parent), m_cv(cv)
{
    setObjectName(QStringLiteral("vistaVideoCompleta"));
    // Without tracking, Qt reports movements only while a button is held down.
    setMouseTracking(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    m_capa = new CapaVideo(rep, this);
    connect(m_capa, &CapaVideo::dobleClic, &m_cv, &CuadroVideo::salir);
    connect(m_capa, &CapaVideo::clic, &m_cv, &CuadroVideo::tocar);
    connect(m_capa, &CapaVideo::movido, &m_cv, &CuadroVideo::tocar);

    // The holder paints the shadow and contains the strip, so a single opacity effect on it fades
    // both together.
    m_capaFranja = new Sombra(this);
    auto* l = new QVBoxLayout(m_capaFranja);
    // The shadow reaches 30 points below the strip.
    l->setContentsMargins(0, 6, 0, 30);
    m_franja = new FranjaVideo(rep, cv, false, m_capaFranja);
    l->addWidget(m_franja);
    m_opacidad = new QGraphicsOpacityEffect(m_capaFranja);
    m_opacidad->setOpacity(1.0);
    m_capaFranja->setGraphicsEffect(m_opacidad);
    m_fundido = new QPropertyAnimation(m_opacidad, "opacity", this);
    m_fundido->setDuration(250);
    m_fundido->setEasingCurve(QEasingCurve::InOutQuad);

    m_pista = new QLabel(L("Esc o doble clic para salir"), this);
    m_pista->setFont(letras::conPuntos(font(), 11, QFont::Normal));
    // Half the text's height plus the 4 px of vertical padding makes the ends round. A text 16 px
    // high gives 16 / 2 + 4 = 12, half of the padded height of 24. The hint is measured before the
    // style, and so before the padding, is applied.
    m_pista->setStyleSheet(QStringLiteral("QLabel { color: rgba(255,255,255,153); background: rgba(0,0,0,128);"
                                          " border-radius: %1px; padding: 4px 10px; }")
                               .arg(m_pista->sizeHint().height() / 2 + 4));
    // Clicks on the hint reach the picture beneath, so a double click there leaves full screen
    // too.
    m_pista->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Movements over the strip and its buttons count as activity, as over the picture.
    m_capaFranja->setMouseTracking(true);
    m_capaFranja->installEventFilter(this);
    // The search covers nested children but only those that exist now, so it must come after the
    // strip is built.
    for (QWidget* w : m_capaFranja->findChildren<QWidget*>()) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }

    connect(&m_cv, &CuadroVideo::franjaVisibleChanged, this, &VistaVideoCompleta::alCambiarFranja);
    connect(&Idioma::shared(), &Idioma::codigoChanged, this, [this] {
        m_pista->setText(L("Esc o doble clic para salir"));
        // The translated hint may have another width, so it is centred again.
        colocar();
    });
    // Applies the present state, since the signal only tells of later changes.
    alCambiarFranja();
}

qreal VistaVideoCompleta::opacidadFranja() const
{
    return m_opacidad->opacity();
}

void VistaVideoCompleta::alCambiarFranja()
{
    const bool visible = m_cv.franjaVisible();
    // A faded strip is still in place, merely transparent. Letting the mouse through keeps unseen
    // buttons from being pressed and lets movements reach the picture, whose movido signal brings
    // the strip back.
    m_capaFranja->setAttribute(Qt::WA_TransparentForMouseEvents, !visible);
    for (QWidget* w : m_capaFranja->findChildren<QWidget*>())
        w->setAttribute(Qt::WA_TransparentForMouseEvents, !visible);
    m_pista->setVisible(visible);
    m_fundido->stop();
    // The fade begins at the present opacity so that a reversal does not jump. If hiding has got
    // down to 0.4 when the mouse moves, the strip goes from 0.4 to 1 over the same 250 ms.
    m_fundido->setStartValue(m_opacidad->opacity());
    m_fundido->setEndValue(visible ? 1.0 : 0.0);
    m_fundido->start();
}

bool VistaVideoCompleta::eventFilter(QObject* objeto, QEvent* evento)
{
    // This only watches: the event goes on to its widget, so the buttons keep working. While the
    // strip is hidden it is the picture that reports movements.
    if (evento->type() == QEvent::MouseMove && m_cv.franjaVisible())
        m_cv.tocar();
    return QWidget::eventFilter(objeto, evento);
}

void VistaVideoCompleta::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    colocar();
}

void VistaVideoCompleta::colocar()
{
    // Placed by hand because the strip and the hint lie over the picture, which a plain box layout
    // would put side by side. Each overlay is raised to stay above it.
    m_capa->setGeometry(rect());
    const int alto = m_capaFranja->sizeHint().height();
    m_capaFranja->setGeometry(0, 0, width(), alto);
    m_capaFranja->raise();
    m_pista->adjustSize();
    const QSize s = m_pista->sizeHint();
    // Centred, with 24 px free below. A hint of 200 by 24 in a 1920 by 1080 view lands at x =
    // (1920 − 200) / 2 = 860 and y = 1080 − 24 − 24 = 1032.
    m_pista->setGeometry((width() - s.width()) / 2, height() - 24 - s.height(), s.width(), s.height());
    m_pista->raise();
}
