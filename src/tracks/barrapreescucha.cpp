/*
 * Shows what is being pre-listened and lets the user stop it or choose its output.
 * BarraPreEscuchaGlobal and BarraPreEscucha both listen to a PreEscucha and reread it in
 * actualizar, so the display follows its state and their buttons only send requests to it. While a
 * track loads they show a spinner, and afterwards the OndaPre bars. BarraPreEscucha also owns a
 * GloboAviso holding the double-click tip; seguirAviso raises or removes it according to the tip
 * flag in PreEscucha and the bar's own visibility.
 */
#include "barrapreescucha.h"

#include "app/idioma.h"
#include "botonpre.h"
#include "lineatexto.h"
#include "player/medio.h"
#include "player/preescucha.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "ui/textomenu.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr qreal kAncho = 3;
constexpr qreal kEntreBarras = 2;
constexpr qreal kAlto = 12;
// Heights of the three bars at the two ends of the swing. The middle one falls from 11 to 6 while
// the outer ones rise, and none exceeds kAlto, which sizes the widget.
constexpr std::array<qreal, 3> kAbajo{4, 11, 5};
constexpr std::array<qreal, 3> kArriba{10, 6, 12};
constexpr int kVaivenMs = 450;

QString conCheck(const QString& texto, bool marcado)
{
    return marcado ? QStringLiteral("✓ ") + texto : texto;
}

} // namespace

// --- OndaPre -------------------------------------------------------------------------------------

OndaPre::OndaPre(QWidget* parent) : QWidget(parent), m_anim(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    m_anim->setStartValue(0.0);
    m_anim->setEndValue(1.0);
    m_anim->setDuration(kVaivenMs);
    m_anim->setEasingCurve(QEasingCurve::InOutSine);
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // Up and down for ever: each run goes back the way the last one came.
    connect(m_anim, &QVariantAnimation::finished, this, [this] {
        m_arriba = !m_arriba;
        m_anim->setDirection(m_arriba ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
        m_anim->start();
    });
}

QSize OndaPre::sizeHint() const
{
    // Three bars of 3 and two gaps of 2 make 13 wide, by 12 high.
    return {static_cast<int>(std::ceil(3 * kAncho + 2 * kEntreBarras)), static_cast<int>(kAlto)};
}

// Blends the two height tables by the eased animation value: halfway, at 0.5, the bars stand at 7,
// 8.5 and 8.5. With the animation stopped, m_arriba picks one end of the swing instead.
QList<qreal> OndaPre::alturas() const
{
    const qreal t = m_anim->state() == QAbstractAnimation::Stopped ? (m_arriba ? 1.0 : 0.0)
                                                                   : m_anim->currentValue().toReal();
    QList<qreal> h;
    for (size_t i = 0; i < kAbajo.size(); ++i)
        h << kAbajo[i] + (kArriba[i] - kAbajo[i]) * t;
    return h;
}

void OndaPre::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colores::pool());
    const QList<qreal> h = alturas();
    // The line the bars stand on: the bottom of a kAlto-high strip centred in the widget. A height
    // of 20 puts it at 16, and bars grow upwards from there.
    const qreal base = (height() + kAlto) / 2;
    for (int i = 0; i < h.size(); ++i) {
        const QRectF barra(i * (kAncho + kEntreBarras), base - h[i], kAncho, h[i]);
        p.drawRoundedRect(barra, kAncho / 2, kAncho / 2);
    }
}

void OndaPre::showEvent(QShowEvent* evento)
{
    // A show that arrives while the animation runs leaves the movement undisturbed.
    QWidget::showEvent(evento);
    if (m_anim->state() == QAbstractAnimation::Running)
        return;
    // Off towards the taller heights, from wherever it stood.
    m_arriba = true;
    m_anim->setDirection(QAbstractAnimation::Forward);
    m_anim->start();
}

void OndaPre::hideEvent(QHideEvent* evento)
{
    // Nothing to animate while unseen.
    m_anim->stop();
    QWidget::hideEvent(evento);
}

// --- BarraPreEscuchaGlobal -----------------------------------------------------------------------

namespace {

// The tinted rounded panel behind the global bar's row.
class Panel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel in on each side, so the 1-wide outline lies wholly inside the widget
        // instead of being cut at its edge.
        const QRectF caja = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QColor relleno = colores::pool();
        relleno.setAlphaF(0.12f);
        QColor trazo = colores::pool();
        trazo.setAlphaF(0.35f);
        p.setPen(QPen(trazo, 1));
        p.setBrush(relleno);
        p.drawRoundedRect(caja, 8, 8);
    }
};

} // namespace

BarraPreEscuchaGlobal::BarraPreEscuchaGlobal(QWidget* parent) : BarraPreEscuchaGlobal(PreEscucha::shared(), parent) {}

BarraPreEscuchaGlobal::BarraPreEscuchaGlobal(PreEscucha& pre, QWidget* parent) : QWidget(parent), m_pre(&pre)
{
    setObjectName(QStringLiteral("barraPreEscuchaGlobal"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The outer layout keeps a margin around the tinted panel, and the inner row holds the
    // contents; hiding the bar removes both at once.
    auto* fuera = new QVBoxLayout(this);
    fuera->setContentsMargins(12, 6, 12, 0);
    auto* panel = new Panel(this);
    fuera->addWidget(panel);
    auto* fila = new QHBoxLayout(panel);
    fila->setContentsMargins(12, 6, 12, 6);
    fila->setSpacing(10);

    fila->addWidget(iconos::etiqueta("headphones", letras::pixeles(13), colores::pool(), panel), 0, Qt::AlignVCenter);
    // The spinner and the bars sit side by side in the row, but actualizar shows only one of them
    // at a time.
    m_girando = new Girando(20, panel);
    fila->addWidget(m_girando, 0, Qt::AlignVCenter);
    m_onda = new OndaPre(panel);
    fila->addWidget(m_onda, 0, Qt::AlignVCenter);
    m_escuchando = new QLabel(panel);
    m_escuchando->setFont(letras::conPuntos(font(), 11.5, QFont::Black));
    QPalette pool = m_escuchando->palette();
    pool.setColor(QPalette::WindowText, colores::pool());
    m_escuchando->setPalette(pool);
    fila->addWidget(m_escuchando, 0, Qt::AlignVCenter);
    m_titulo = new LineaTexto(12.5, QFont::DemiBold, panel);
    fila->addWidget(m_titulo, 0, Qt::AlignVCenter);
    m_salida = new LineaTexto(11, QFont::Normal, panel);
    m_salida->setColor(palette().color(QPalette::PlaceholderText));
    fila->addWidget(m_salida, 0, Qt::AlignVCenter);
    // The stretch takes the spare width, which keeps the stop button at the right end.
    fila->addStretch(1);
    m_parar = new QPushButton(panel);
    m_parar->setObjectName(QStringLiteral("parar"));
    m_parar->setIcon(iconos::icono("stop.fill"));
    m_parar->setFont(letras::conPuntos(font(), 11, QFont::Normal));
    m_parar->setCursor(Qt::PointingHandCursor);
    fila->addWidget(m_parar, 0, Qt::AlignVCenter);
    connect(m_parar, &QPushButton::clicked, this, [this] {
        if (m_pre)
            m_pre->parar();
    });

    // All three signals lead to the same full reread, so it does not matter in which order they
    // arrive.
    connect(&pre, &PreEscucha::temaChanged, this, &BarraPreEscuchaGlobal::actualizar);
    connect(&pre, &PreEscucha::cargandoChanged, this, &BarraPreEscuchaGlobal::actualizar);
    connect(&pre, &PreEscucha::salidaChanged, this, &BarraPreEscuchaGlobal::actualizar);
    // textos covers the fixed labels. actualizar must follow, because the output line also
    // contains translated words.
    connect(&Idioma::shared(), &Idioma::codigoChanged, this, [this] {
        textos();
        actualizar();
    });
    textos();
    actualizar();
}

void BarraPreEscuchaGlobal::textos()
{
    m_escuchando->setText(L("Pre-escuchando"));
    m_parar->setText(L("Parar"));
    m_parar->setToolTip(L("Parar la pre-escucha (espacio)"));
}

// Without a track the whole bar hides and returns early, leaving the child widgets as they were.
// From the second test on, a track is present, which also means m_pre is not null.
void BarraPreEscuchaGlobal::actualizar()
{
    const std::optional<Tema> t = m_pre ? m_pre->tema() : std::nullopt;
    setVisible(t.has_value());
    if (!t)
        return;
    const bool cargando = m_pre->cargando();
    m_girando->setVisible(cargando);
    m_onda->setVisible(!cargando);
    // Empty fields are left out before joining, so a track without an artist shows its title with
    // no stray separator.
    QStringList partes;
    for (const QString& s : {t->titulo, t->artista})
        if (!s.isEmpty())
            partes << s;
    m_titulo->setTexto(partes.join(QStringLiteral(" · ")));
    // Pre-listening a track already downloaded plays its file: saying "not downloaded" would be wrong.
    m_salida->setTexto(m_pre->temaEnDisco() ? L("por %@ · en disco", m_pre->nombreSalida())
                                            : L("por %@ · sin bajar", m_pre->nombreSalida()));
}

QString BarraPreEscuchaGlobal::titulo() const
{
    return m_titulo->texto();
}

QString BarraPreEscuchaGlobal::salidaTexto() const
{
    return m_salida->texto();
}

// The bar's own flag has to be tested too: with no track, actualizar hides the bar but leaves the
// children's flags from the last track. isHidden, unlike isVisible, does not depend on the window
// being on screen.
bool BarraPreEscuchaGlobal::muestraOnda() const
{
    return !isHidden() && !m_onda->isHidden();
}

bool BarraPreEscuchaGlobal::muestraGirando() const
{
    return !isHidden() && !m_girando->isHidden();
}

// --- AvisoDobleClic ------------------------------------------------------------------------------

AvisoDobleClic::AvisoDobleClic(QWidget* parent) : AvisoDobleClic(PreEscucha::shared(), parent) {}

AvisoDobleClic::AvisoDobleClic(PreEscucha& pre, QWidget* parent) : QWidget(parent), m_pre(&pre)
{
    setObjectName(QStringLiteral("avisoDobleClic"));
    // The fixed width gives the word-wrapped labels a line length to break at.
    setFixedWidth(300);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(14, 14, 14, 14);
    fila->setSpacing(10);
    fila->addWidget(iconos::etiqueta("headphones", letras::pixeles(18), colores::pool(), this), 0, Qt::AlignTop);
    auto* columna = new QVBoxLayout;
    columna->setSpacing(6);
    auto* primero = new QLabel(L("El doble clic carga al deck y baja la canción."), this);
    primero->setFont(letras::conPuntos(font(), 12.5, QFont::DemiBold));
    primero->setWordWrap(true);
    auto* segundo = new QLabel(L("Para escuchar sin bajar usa 🎧 o la barra espaciadora."), this);
    segundo->setFont(letras::conPuntos(font(), 12.5, QFont::Normal));
    segundo->setWordWrap(true);
    m_entendido = new QPushButton(L("Entendido"), this);
    m_entendido->setFont(letras::conPuntos(font(), 11, QFont::Normal));
    columna->addWidget(primero);
    columna->addWidget(segundo);
    columna->addWidget(m_entendido, 0, Qt::AlignLeft);
    fila->addLayout(columna, 1);
    // The button closes nothing itself. It switches the tip off in PreEscucha, and
    // BarraPreEscucha, which listens for that change, takes the balloon down.
    connect(m_entendido, &QPushButton::clicked, this, [this] {
        if (m_pre)
            m_pre->setAvisoDobleClic(false);
    });
}

// --- GloboAviso ----------------------------------------------------------------------------------

namespace {
// Both the arrow's height and half its width, so its base is 16 wide. The layout margin, the body
// and the arrow itself must all use this same value.
constexpr int kFlecha = 8;
constexpr int kRadioBarra = 10;
} // namespace

GloboAviso::GloboAviso(PreEscucha& pre, QWidget* ancla) : GloboAviso(new AvisoDobleClic(pre), ancla) {}

// As a Popup window it is closed by Qt when the user clicks outside it, which hideEvent then
// reports. The translucent background leaves the corners and the space beside the arrow clear.
GloboAviso::GloboAviso(QWidget* contenido, QWidget* ancla, bool debajo)
    : QFrame(ancla, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint), m_ancla(ancla), m_debajo(debajo)
{
    setObjectName(QStringLiteral("globoAviso"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* capa = new QVBoxLayout(this);
    // Room for the arrow beside the body.
    capa->setContentsMargins(0, debajo ? kFlecha : 0, 0, debajo ? 0 : kFlecha);
    // The layout makes the balloon the parent of the content, so the two are destroyed together.
    capa->addWidget(contenido);
}

void GloboAviso::mostrar()
{
    if (!m_ancla)
        return;
    // The position below is worked out from width() and height(), so the size must be settled
    // first.
    adjustSize();
    if (m_debajo) {
        // The arrow's tip goes to the middle of the anchor's edge. For a 300-wide balloon under a
        // 30-wide anchor, the left side lands 135 to the left of the anchor's.
        const QPoint punta = m_ancla->mapToGlobal(QPoint(m_ancla->width() / 2, m_ancla->height()));
        move(punta - QPoint(width() / 2, 0));
    } else {
        const QPoint punta = m_ancla->mapToGlobal(QPoint(m_ancla->width() / 2, 0));
        move(punta - QPoint(width() / 2, height()));
    }
    show();
}

// Closes the balloon from code without reporting it as the user's doing. The flag works because
// hide() delivers hideEvent before it returns.
void GloboAviso::quitar()
{
    m_quitando = true;
    hide();
    m_quitando = false;
}

void GloboAviso::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The body gives up kFlecha on the side facing the anchor, the same strip the layout margin
    // keeps free of content.
    const QRectF cuerpo = QRectF(rect()).adjusted(0.5, 0.5 + (m_debajo ? kFlecha : 0), -0.5,
                                                  -0.5 - (m_debajo ? 0 : kFlecha));
    QPainterPath forma;
    forma.addRoundedRect(cuerpo, kRadioBarra, kRadioBarra);
    const qreal medio = cuerpo.center().x();
    // The arrow points at the anchor from the edge that faces it.
    const qreal base = m_debajo ? cuerpo.top() + 1 : cuerpo.bottom() - 1;
    // The base lies 1 inside the body so that the shapes overlap. With the balloon below its
    // anchor the body starts at 8.5, the base is at 9.5 and the tip at 0.5.
    const qreal punta = m_debajo ? cuerpo.top() - kFlecha : cuerpo.bottom() + kFlecha;
    QPainterPath flecha;
    flecha.moveTo(medio - kFlecha, base);
    flecha.lineTo(medio, punta);
    flecha.lineTo(medio + kFlecha, base);
    flecha.closeSubpath();
    // Uniting the shapes gives a single outline, with no border line drawn across the base of the
    // arrow.
    forma = forma.united(flecha);
    QColor borde = palette().color(QPalette::WindowText);
    borde.setAlphaF(0.18f);
    p.setPen(QPen(borde, 1));
    p.setBrush(palette().color(QPalette::Window).lighter(150));
    p.drawPath(forma);
}

// Reports a close only when it came neither from quitar nor from the window system, as minimising
// does; what remains is the user dismissing the popup.
void GloboAviso::hideEvent(QHideEvent* evento)
{
    QFrame::hideEvent(evento);
    if (!m_quitando && !evento->spontaneous())
        Q_EMIT cerradoPorUsuario();
}

// --- BarraPreEscucha -----------------------------------------------------------------------------

BarraPreEscucha::BarraPreEscucha(QWidget* parent)
    : BarraPreEscucha(PreEscucha::shared(), FabricaMedios::delPrograma(), parent)
{
}

BarraPreEscucha::BarraPreEscucha(PreEscucha& pre, FabricaMedios& medios, QWidget* parent)
    : QWidget(parent), m_pre(&pre), m_medios(medios)
{
    setObjectName(QStringLiteral("barraPreEscucha"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(6);

    m_boton = new QToolButton(this);
    m_boton->setObjectName(QStringLiteral("salida"));
    m_boton->setAutoRaise(true);
    m_boton->setIcon(iconos::icono("headphones", colores::pool()));
    m_boton->setIconSize(QSize(letras::pixeles(13), letras::pixeles(13)));
    // The whole button opens the menu, so it needs no click handler; the style sheet below removes
    // the arrow Qt would draw on it.
    m_boton->setPopupMode(QToolButton::InstantPopup);
    m_boton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    m_boton->setCursor(Qt::PointingHandCursor);
    m_menu = new QMenu(m_boton);
    m_boton->setMenu(m_menu);
    // Filled on each opening, so the list of outputs and the check mark are current and the menu
    // needs no refresh when the language changes.
    connect(m_menu, &QMenu::aboutToShow, this, &BarraPreEscucha::construirMenu);
    fila->addWidget(m_boton, 0, Qt::AlignVCenter);

    m_girando = new Girando(16, this);
    fila->addWidget(m_girando, 0, Qt::AlignVCenter);
    m_onda = new OndaPre(this);
    fila->addWidget(m_onda, 0, Qt::AlignVCenter);
    m_titulo = new LineaTexto(12, QFont::DemiBold, this);
    m_titulo->setColor(colores::pool());
    fila->addWidget(m_titulo, 0, Qt::AlignVCenter);
    m_parar = new QToolButton(this);
    m_parar->setObjectName(QStringLiteral("parar"));
    m_parar->setAutoRaise(true);
    m_parar->setIcon(iconos::icono("stop.fill"));
    m_parar->setCursor(Qt::PointingHandCursor);
    fila->addWidget(m_parar, 0, Qt::AlignVCenter);
    fila->addStretch(1);
    connect(m_parar, &QToolButton::clicked, this, [this] {
        if (m_pre)
            m_pre->parar();
    });

    m_globo = new GloboAviso(pre, m_boton);
    // A click elsewhere closes the tip for good.
    connect(m_globo, &GloboAviso::cerradoPorUsuario, this, [this] {
        if (m_pre)
            m_pre->setAvisoDobleClic(false);
    });

    const auto textos = [this] {
        m_boton->setToolTip(L("🎧 Pre-escuchar: escoge por qué salida de la Mac suena (no sale por VirtualDJ)"));
        m_parar->setToolTip(L("Parar la pre-escucha (espacio)"));
    };
    textos();
    connect(&Idioma::shared(), &Idioma::codigoChanged, this, textos);
    connect(&pre, &PreEscucha::temaChanged, this, &BarraPreEscucha::actualizar);
    connect(&pre, &PreEscucha::cargandoChanged, this, &BarraPreEscucha::actualizar);
    // The constructor does not look at the tip itself: one already pending is picked up by
    // showEvent, once the bar can carry it.
    connect(&pre, &PreEscucha::avisoDobleClicChanged, this, &BarraPreEscucha::seguirAviso);
    actualizar();
}

// Clearing also deletes the actions the menu owns, and their connections with them, so nothing
// piles up from one opening to the next.
void BarraPreEscucha::construirMenu()
{
    m_menu->clear();
    if (!m_pre)
        return;
    // An empty identifier stands for the system output. If the chosen device is no longer listed,
    // no entry carries the check mark.
    const QString actual = m_pre->salida();
    QAction* sistema = m_menu->addAction(conCheck(L("Salida del sistema"), actual.isEmpty()));
    connect(sistema, &QAction::triggered, this, [this] {
        if (m_pre)
            m_pre->setSalida(QString());
    });
    for (const Salida& s : m_medios.salidas()) {
        QAction* a = m_menu->addAction(conCheck(textoPlano::menu(s.nombre), s.uid == actual));
        // The handler below captures the identifier by value, because s is gone by the time the
        // user picks an entry.
        a->setData(s.uid);
        connect(a, &QAction::triggered, this, [this, uid = s.uid] {
            if (m_pre)
                m_pre->setSalida(uid);
        });
    }
}

// Unlike the global bar, this one stays in place without a track: the spinner, bars, title and
// stop button hide, and the headphones button remains for choosing an output.
void BarraPreEscucha::actualizar()
{
    const std::optional<Tema> t = m_pre ? m_pre->tema() : std::nullopt;
    // A track can only have come from a non-null m_pre, so testing t first also guards the call.
    const bool cargando = t && m_pre->cargando();
    m_girando->setVisible(cargando);
    m_onda->setVisible(t && !cargando);
    m_titulo->setVisible(t.has_value());
    m_titulo->setTexto(t ? t->titulo : QString());
    m_parar->setVisible(t.has_value());
}

// Safe to repeat
void BarraPreEscucha::seguirAviso()
{
    // Only a bar on screen carries the tip; a tip raised meanwhile waits for it.
    if (m_pre && m_pre->avisoDobleClic() && isVisible())
        m_globo->mostrar();
    else if (m_globo->isVisible())
        m_globo->quitar();
}

void BarraPreEscucha::showEvent(QShowEvent* evento)
{
    // By the time this event arrives the bar already counts as visible, so seguirAviso can raise a
    // tip that was waiting.
    QWidget::showEvent(evento);
    seguirAviso();
}

void BarraPreEscucha::hideEvent(QHideEvent* evento)
{
    // The balloon is a window of its own and has to be taken down separately. Using quitar leaves
    // the tip switched on, so it returns the next time the bar is shown.
    if (m_globo->isVisible())
        m_globo->quitar();
    QWidget::hideEvent(evento);
}

QString BarraPreEscucha::titulo() const
{
    // Gives an empty string when no track is shown, whatever the label holds.
    return m_titulo->isHidden() ? QString() : m_titulo->texto();
}

bool BarraPreEscucha::muestraOnda() const
{
    // Reads the widget's own flag, so the answer reflects actualizar even while the window is not
    // on screen.
    return !m_onda->isHidden();
}

bool BarraPreEscucha::muestraGirando() const
{
    return !m_girando->isHidden();
}
