/*
 * Draws and drives the headphones toggle of a track row, and the ring of turning spokes used while
 * something loads. A press goes to pulsar(), which hands a known track to PreEscucha or first lets
 * resolver() look one up. Signals from PreEscucha and both ends of a lookup lead to actualizar(),
 * which refreshes the tooltip, the animation timer and the picture. The look is not stored:
 * aspecto() works it out each time from the lookup flag and what PreEscucha holds.
 */
#include "botonpre.h"

#include "app/avisos.h"
#include "app/idioma.h"
#include "app/seleccion.h"
#include "catalogue/descargas.h"
#include "player/preescucha.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/textoplano.h"
#include "ui/letras.h"

#include <QPainter>
#include <QTimer>

#include <cmath>

namespace {

// Number of spokes and also of steps in a turn: 12 steps of 80 ms make one turn in 960 ms.
constexpr int kRayos = 12;
constexpr std::chrono::milliseconds kPaso{80};

} // namespace

// --- Girando -------------------------------------------------------------------------------------

Girando::Girando(int lado, QWidget* parent) : QWidget(parent), m_lado(lado), m_paso(new QTimer(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    m_paso->setInterval(kPaso);
    connect(m_paso, &QTimer::timeout, this, [this] {
        m_fase = (m_fase + 1) % kRayos;
        update();
    });
}

// Static, so that BotonPre can draw the ring with its own step and timer without holding a
// Girando.
void Girando::pintar(QPainter& p, const QRectF& caja, int fase, const QColor& color)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal lado = std::min(caja.width(), caja.height());
    p.translate(caja.center());
    // A side of 14 gives about 1.56; below 13.5 the minimum of 1.5 takes over. Spokes start half a
    // thickness inside the edge because their round caps reach out by that much.
    const qreal grosor = std::max(1.5, lado / 9);
    for (int i = 0; i < kRayos; ++i) {
        // The spoke at the current step is the darkest; the ones behind it fade out.
        const int atras = (fase - i + kRayos) % kRayos;
        QColor c = color;
        c.setAlphaF(static_cast<float>(1.0 - 0.75 * atras / (kRayos - 1)));
        QPen pluma(c, grosor, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pluma);
        p.save();
        p.rotate(360.0 * i / kRayos);
        p.drawLine(QPointF(0, -lado / 2 + grosor / 2), QPointF(0, -lado / 4));
        p.restore();
    }
    p.restore();
}

void Girando::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF caja(QPointF((width() - m_lado) / 2.0, (height() - m_lado) / 2.0), QSizeF(m_lado, m_lado));
    pintar(p, caja, m_fase, palette().color(QPalette::WindowText));
}

void Girando::showEvent(QShowEvent* evento)
{
    m_paso->start();
    QWidget::showEvent(evento);
}

void Girando::hideEvent(QHideEvent* evento)
{
    m_paso->stop();
    QWidget::hideEvent(evento);
}

// --- BotonPre ------------------------------------------------------------------------------------

BotonPre::BotonPre(std::optional<Tema> tema, qreal lado, Resolver resolver, QWidget* parent)
    : BotonPre(std::move(tema), lado, std::move(resolver), PreEscucha::shared(), Descargas::shared(), parent)
{
}

BotonPre::BotonPre(std::optional<Tema> tema, qreal lado, Resolver resolver, PreEscucha& pre, Descargas& dl,
                   QWidget* parent)
    : QAbstractButton(parent), m_tema(std::move(tema)), m_lado(lado), m_resolver(std::move(resolver)), m_pre(&pre),
      m_dl(&dl), m_paso(new QTimer(this))
{
    setObjectName(QStringLiteral("botonPre"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // A click must not take the keyboard focus from the widget that has it.
    setFocusPolicy(Qt::NoFocus);
    m_paso->setInterval(kPaso);
    connect(m_paso, &QTimer::timeout, this, [this] {
        m_fase = (m_fase + 1) % kRayos;
        update();
    });
    connect(this, &QAbstractButton::clicked, this, &BotonPre::pulsar);
    connect(&pre, &PreEscucha::temaChanged, this, &BotonPre::actualizar);
    connect(&pre, &PreEscucha::cargandoChanged, this, &BotonPre::actualizar);
    connect(&pre, &PreEscucha::salidaChanged, this, &BotonPre::actualizar);
    connect(&Idioma::shared(), &Idioma::codigoChanged, this, &BotonPre::actualizar);
    actualizar();
}

std::optional<Tema> BotonPre::efectivo() const
{
    return m_tema ? m_tema : m_resuelto;
}

// A button without an effective track is not active, whatever PreEscucha holds.
bool BotonPre::activo() const
{
    const std::optional<Tema> t = efectivo();
    return t && m_pre && m_pre->tema() == t;
}

BotonPre::Aspecto BotonPre::aspecto() const
{
    // A lookup comes first because until it ends there may be no track to compare. Past activo()
    // the pointer is known to be set, so it is used without a test.
    if (m_buscando)
        return Aspecto::cargando;
    if (activo())
        return m_pre->cargando() ? Aspecto::cargando : Aspecto::activo;
    return Aspecto::reposo;
}

void BotonPre::actualizar()
{
    // A button with a resolver stays enabled after a lookup that found nothing, so it can be
    // pressed again.
    setEnabled(efectivo().has_value() || bool(m_resolver));
    if (activo())
        setToolTip(L("Parar la pre-escucha (espacio)"));
    else
        // The output's name is the system's.
        setToolTip(textoPlano::ayuda(L("🎧 Pre-escuchar sin bajar (espacio) · suena por ")
                                     + (m_pre ? m_pre->nombreSalida() : QString())));
    if (aspecto() == Aspecto::cargando) {
        // Starting a running QTimer begins its interval anew, so repeated refreshes would hold the
        // ring back.
        if (!m_paso->isActive())
            m_paso->start();
    } else {
        m_paso->stop();
    }
    update();
}

// The same escuchar() call is made whether or not the track is already sounding; this method does
// not choose between starting and stopping. Once a lookup has succeeded, later presses take the
// first branch and search no more.
void BotonPre::pulsar()
{
    if (!m_pre)
        return;
    if (const std::optional<Tema> t = efectivo()) {
        Seleccion::shared().setTema(*t);
        m_pre->escuchar(*t);
        return;
    }
    if (!m_resolver || m_buscando)
        return;
    resolver();
}

QCoro::Task<> BotonPre::resolver()
{
    // The button may be deleted while the lookup runs, so what is needed afterwards is copied into
    // locals and its members are touched only through yo.
    QPointer<BotonPre> yo(this);
    // The press still counts when the row is rebuilt meanwhile: what is found is heard.
    const QPointer<PreEscucha> pre = m_pre;
    const QPointer<Descargas> dl = m_dl;
    // The resolver may outlive the row; the lookup keeps its own copy of it.
    const Resolver buscar = m_resolver;
    m_buscando = true;
    actualizar();
    const std::optional<Tema> hallado = co_await buscar();
    if (yo) {
        yo->m_buscando = false;
        // Stored before escuchar() is called below, so that activo() can already match the track
        // when PreEscucha announces it.
        yo->m_resuelto = hallado;
        yo->actualizar();
    }
    if (!hallado) {
        if (dl)
            dl->avisos().setNota(L("No encontré esa canción para pre-escucharla."));
        co_return;
    }
    if (pre)
        pre->escuchar(*hallado);
}

void BotonPre::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool encendido = activo();
    QColor color = encendido ? colores::pool() : palette().color(QPalette::PlaceholderText);
    if (!isEnabled())
        color.setAlphaF(color.alphaF() * 0.45f);
    const QRectF marco((width() - 22) / 2.0, (height() - 22) / 2.0, 22, 22);
    switch (aspecto()) {
    case Aspecto::cargando: {
        const qreal mini = 14;
        Girando::pintar(p, QRectF(marco.center() - QPointF(mini / 2, mini / 2), QSizeF(mini, mini)), m_fase,
                        palette().color(QPalette::WindowText));
        break;
    }
    case Aspecto::activo:
    case Aspecto::reposo: {
        // The active symbol is 3 larger than the resting one: 15.5 instead of the default 12.5,
        // before conversion to pixels.
        const int lado = letras::pixeles(encendido ? m_lado + 3 : m_lado);
        const QPixmap pm =
            iconos::pixmap(encendido ? "headphones.circle.fill" : "headphones", lado, color, devicePixelRatioF());
        // The source is the whole pixmap in its own pixels and the target is in widget units, so a
        // denser pixmap gives a sharper symbol and not a bigger one.
        p.drawPixmap(QRectF(marco.center() - QPointF(lado / 2.0, lado / 2.0), QSizeF(lado, lado)), pm,
                     QRectF(pm.rect()));
        break;
    }
    }
}
