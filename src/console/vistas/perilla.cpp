/*
 * Turns drags, wheel steps and double clicks into a value from 0 to 1 for one mixer field of a
 * deck. Values leave through mandar(), which fixes them in VivoVDJ and slides them through
 * PuenteVDJ; soltar() then closes both. actual() reads the value back from VivoVDJ. The widget
 * paints the disc and the caption, while the child layer receives the field, centre, default and
 * colour, so the setters pass their changes on to it.
 */
#include "console/vistas/perilla.h"

#include "app/idioma.h"
#include "console/vistas/perillacapas.h"
#include "ui/letras.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vivovdj.h"

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// Between the knob and its caption.
constexpr double kEntrePerilla = 3;
// The face is inset this much inside the knob's square.
constexpr double kMargenCara = 5;
} // namespace

Perilla::Perilla(const QString& nombre, int deck, const QString& campo, const QString& verbo, VivoVDJ& vivo,
                 PuenteVDJ& puente, Latido& latido, QWidget* parent)
    : MandoArrastre(parent), m_vivo(vivo), m_puente(puente), m_nombre(nombre), m_deck(deck), m_campo(campo),
      m_verbo(verbo), m_capas(new PerillaCapas(vivo, latido, this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_capas->setDeck(deck);
    m_capas->setCampo(campo);
    m_capas->setCentro(m_centro);
    m_capas->setDefecto(reposo());
    m_capas->setColor(m_color);
    ponerAyuda();
}

Perilla::~Perilla()
{
    // An open gesture is ended while the knob's own members still exist; they are gone by the time
    // the base class destructor runs.
    terminar();
}

QString Perilla::clave() const
{
    return VivoVDJ::clave(m_deck, m_campo);
}

double Perilla::actual() const
{
    // With no value reported, wheel steps count from the rest value.
    return m_vivo.mixer(m_deck, m_campo).value_or(reposo());
}

void Perilla::setHabilitada(bool habilitada)
{
    // This comes first because ponerAyuda() chooses its text by isEnabled().
    setEnabled(habilitada);
    m_capas->setActiva(habilitada);
    ponerAyuda();
}

void Perilla::setColor(const QColor& color)
{
    m_color = color;
    m_capas->setColor(color);
}

void Perilla::setCentro(double centro)
{
    m_centro = centro;
    m_capas->setCentro(centro);
    m_capas->setDefecto(reposo());
}

void Perilla::setStem(const QString& stem)
{
    if (stem == m_stem)
        return;
    // A gesture belongs to the stem it started on.
    terminar();
    // Stored only once the gesture has ended, because soltar() sends m_stem.
    m_stem = stem;
    ponerAyuda();
}

void Perilla::setReinicio(std::optional<double> reinicio)
{
    m_reinicio = reinicio;
    m_capas->setDefecto(reposo());
}

void Perilla::setConNombre(bool conNombre)
{
    if (conNombre == m_conNombre)
        return;
    m_conNombre = conNombre;
    updateGeometry();
    update();
}

void Perilla::setOpacidad(double opacidad)
{
    if (opacidad == m_opacidad)
        return;
    m_opacidad = opacidad;
    // The layer draws on its own: the whole knob, layer included, fades as one.
    if (opacidad < 1) {
        auto* velo = new QGraphicsOpacityEffect(this);
        velo->setOpacity(opacidad);
        // The widget owns the effect and deletes the one it replaces, so repeated changes leave no
        // old effects behind.
        setGraphicsEffect(velo);
    } else {
        setGraphicsEffect(nullptr);
    }
}

void Perilla::ponerAyuda()
{
    const bool deStem = !m_stem.isEmpty();
    QString resto;
    if (isEnabled())
        resto = deStem ? L(": arrastra arriba/abajo o usa la rueda · doble clic al 100 %")
                       : L(": arrastra arriba/abajo o usa la rueda · doble clic al centro");
    else
        resto = deStem ? L(": necesita el plugin 1.3.0") : L(": necesita el plugin 1.2.8");
    setToolTip(m_nombre + resto);
}

QFont Perilla::fuenteNombre() const
{
    return letras::conPuntos(font(), 9.5, QFont::DemiBold);
}

QSize Perilla::sizeHint() const
{
    double ancho = lado;
    double alto = lado;
    if (m_conNombre) {
        const QFontMetricsF medidas(fuenteNombre());
        ancho = std::max(ancho, medidas.horizontalAdvance(m_nombre) + 2);
        alto += kEntrePerilla + medidas.height();
    }
    // Rounded up so that a fraction of a point does not cut the caption.
    return {static_cast<int>(std::ceil(ancho)), static_cast<int>(std::ceil(alto))};
}

QRectF Perilla::cara() const
{
    // Centred across the width but held at the top, since the caption goes below. The layer, the
    // disc and the hit test all take their place from here.
    return QRectF((width() - lado) / 2, 0, lado, lado);
}

bool Perilla::enCara(const QPointF& punto) const
{
    const QPointF c = cara().center();
    // The hit area is the circle, so the corners of the knob's square do not respond.
    return std::hypot(punto.x() - c.x(), punto.y() - c.y()) <= lado / 2;
}

void Perilla::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    m_capas->setGeometry(cara().toRect());
}

void Perilla::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disco = cara().adjusted(kMargenCara, kMargenCara, -kMargenCara, -kMargenCara);
    QLinearGradient relleno(disco.topLeft(), disco.bottomLeft());
    relleno.setColorAt(0, QColor::fromRgbF(0.26f, 0.26f, 0.26f));
    relleno.setColorAt(1, QColor::fromRgbF(0.12f, 0.12f, 0.12f));
    p.setPen(Qt::NoPen);
    p.setBrush(relleno);
    p.drawEllipse(disco);
    // The inner border, brighter under the pointer.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor::fromRgbF(1, 1, 1, encima() && isEnabled() ? 0.22f : 0.08f), 1));
    p.drawEllipse(disco.adjusted(0.5, 0.5, -0.5, -0.5));
    if (m_conNombre) {
        p.setFont(fuenteNombre());
        p.setPen(palette().color(QPalette::PlaceholderText));
        p.drawText(QRectF(0, lado + kEntrePerilla, width(), height() - lado - kEntrePerilla), Qt::AlignHCenter | Qt::AlignTop,
                   m_nombre);
    }
}

void Perilla::mandar(double x)
{
    // The local value and the slide are opened together; soltar() must close them with the same
    // key, verb, deck and stem.
    m_vivo.fijarLocal(clave(), x);
    m_puente.deslizar(m_verbo, m_deck, x, m_stem);
}

void Perilla::soltar()
{
    m_vivo.soltarLocal(clave());
    m_puente.soltarDeslizador(m_verbo, m_deck, m_stem);
}

void Perilla::pasoRueda(double paso)
{
    // Clamped at the ends: 0.98 plus a step of 0.05 gives 1.
    mandar(std::clamp(actual() + paso, 0.0, 1.0));
}

double Perilla::valorArrastre(const QPointF& punto) const
{
    // Up raises the value.
    const double x = m_inicio.value_or(0.5) - (punto.y() - desde().y()) / recorrido;
    // The value is measured from the start of the drag, not from the last move, so rounding does
    // not build up. From 0.5, moving up a quarter of `recorrido` gives 0.75, and three quarters
    // gives 1.25, clamped to 1.
    return std::clamp(x, 0.0, 1.0);
}

void Perilla::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton || !enCara(evento->position())) {
        // An ignored press goes on to the parent widget.
        evento->ignore();
        return;
    }
    pulsar(evento->position());
}

void Perilla::mouseDoubleClickEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton || !enCara(evento->position())) {
        evento->ignore();
        return;
    }
    // Qt delivers a press before the double click, so a gesture may already be open. It is ended
    // first, and the rest value is then sent and released as a complete change of its own.
    terminar();
    mandar(std::clamp(reposo(), 0.0, 1.0));
    soltar();
}

