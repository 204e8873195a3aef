#include "player/vistas/mandosreproductor.h"

#include "player/reproductor.h"
#include "ui/colores.h"
#include "ui/letras.h"

#include <QLayout>
#include <QProxyStyle>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kEscalaMandos = 1000.0;

// A slider that goes where it is pressed: a click on the groove lands there at once (the platform's
// own slider only steps a page towards it), and the knob follows the pointer from there.
class EstiloDeslizador : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* opcion, const QWidget* widget,
                  QStyleHintReturn* devuelto) const override
    {
        if (hint == SH_Slider_AbsoluteSetButtons)
            return Qt::LeftButton;
        return QProxyStyle::styleHint(hint, opcion, widget, devuelto);
    }
};

} // namespace

QSize BotonAhora::sizeHint() const
{
    return layout() ? layout()->sizeHint() : QSize();
}

QToolButton* mandos::botonPlano(qreal puntos, QWidget* padre)
{
    auto* b = new QToolButton(padre);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    const int lado = letras::pixeles(puntos);
    b->setIconSize({lado, lado});
    b->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0px; background: transparent; }"));
    return b;
}

void mandos::tintar(QSlider* s)
{
    auto* estilo = new EstiloDeslizador();
    estilo->setParent(s);
    s->setStyle(estilo);
    QPalette p = s->palette();
    p.setColor(QPalette::Highlight, colores::pool());
    s->setPalette(p);
}

RitmoBusqueda::RitmoBusqueda(QSlider& slider, std::function<void(double)> ir)
    : QObject(&slider)
    , m_slider(slider)
    , m_ir(std::move(ir))
{
    m_pulso.setSingleShot(true);
    m_pulso.setInterval(kEntreMs);
    connect(&m_pulso, &QTimer::timeout, this, [this] {
        if (m_pendiente)
            mandar();
    });
    connect(&slider, &QSlider::valueChanged, this, [this](int v) {
        if (!m_poniendo)
            pedir(v / kEscalaMandos);
    });
    connect(&slider, &QSlider::sliderReleased, this, [this] {
        m_pulso.stop();
        if (m_pendiente)
            mandar();
    });
}

void RitmoBusqueda::poner(double posicion, double tope)
{
    m_poniendo = true;
    m_slider.setRange(0, static_cast<int>(std::round(tope * kEscalaMandos)));
    if (!m_slider.isSliderDown() && std::isfinite(posicion))
        m_slider.setValue(static_cast<int>(std::round(std::clamp(posicion, 0.0, tope) * kEscalaMandos)));
    m_poniendo = false;
}

void RitmoBusqueda::pedir(double segundos)
{
    m_pendiente = segundos;
    // A click on the groove, or the first step of a drag, goes at once; then the timer paces them.
    if (!m_pulso.isActive())
        mandar();
}

void RitmoBusqueda::mandar()
{
    if (!m_pendiente)
        return;
    const double s = *m_pendiente;
    m_pendiente.reset();
    m_ir(s);
    if (m_slider.isSliderDown())
        m_pulso.start();
}

void mandos::conectarTransporte(QToolButton* anterior, QToolButton* play, QToolButton* siguiente,
                                const QPointer<Reproductor>& rep)
{
    // The owner's own pointer, read at each click: the player comes and goes after wiring.
    const QPointer<Reproductor>* cual = &rep;
    QObject::connect(anterior, &QToolButton::clicked, anterior, [cual] {
        if (*cual)
            (*cual)->anterior();
    });
    QObject::connect(play, &QToolButton::clicked, play, [cual] {
        if (*cual)
            (*cual)->alternar();
    });
    QObject::connect(siguiente, &QToolButton::clicked, siguiente, [cual] {
        if (*cual)
            (*cual)->siguiente();
    });
}
