/*
 * A button that bends a deck's pitch for as long as it is held. apretar() sends the bend and
 * soltar() sends 0, and m_apretado pairs them so that each start gets one end. Releasing the
 * mouse, changing deck, disabling the button and destroying it all end a bend through soltar().
 * The background fades separately, through m_fondo.
 */
#include "console/vistas/empujon.h"

#include "app/idioma.h"
#include "console/estilovdj.h"
#include "ui/colores.h"
#include "vdj/bridge/puentevdj.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
const QString kVerbo = QStringLiteral("pitch_bend");
// The bend VirtualDJ applies while the button is held.
constexpr double kEmpuje = 3;

// Linear blend of each channel, alpha included: 0 gives `a`, 1 gives `b`, and a channel going from
// 0.2 to 0.8 stands at 0.35 when `t` is 0.25.
QColor mezclar(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                            static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}
} // namespace

Empujon::Empujon(int deck, double signo, PuenteVDJ& puente, QWidget* parent)
    : MandoVDJ(parent), m_puente(puente), m_deck(deck), m_signo(signo)
{
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    setToolTip(signo < 0 ? L("Nudge −: frena mientras lo aprietas") : L("Nudge +: empuja mientras lo aprietas"));
    connect(&m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_fondo = v.toDouble();
        update();
    });
}

// Ends a bend still held. This calls the bridge, which must therefore outlive the button.
Empujon::~Empujon()
{
    soltar();
}

void Empujon::setDeck(int deck)
{
    if (deck == m_deck)
        return;
    // The bend belongs to the deck it started on.
    soltar();
    m_deck = deck;
}

void Empujon::setHabilitado(bool habilitado)
{
    if (habilitado == m_habilitado)
        return;
    // A deck emptied while the button is held is not left bent.
    if (!habilitado)
        soltar();
    m_habilitado = habilitado;
    update();
}

// The sign gives the direction: -1 sends -3, +1 sends 3. A repeated press while held sends
// nothing.
void Empujon::apretar()
{
    if (!m_habilitado || m_apretado)
        return;
    m_apretado = true;
    animar(true);
    m_puente.control(kVerbo, m_deck, 0, m_signo * kEmpuje, QString());
}

void Empujon::soltar()
{
    if (!m_apretado)
        return;
    m_apretado = false;
    animar(false);
    m_puente.control(kVerbo, m_deck, 0, 0, QString());
}

// Starts from the present shade, so a release halfway through the fade turns back without a jump.
// Off screen the final shade is set at once.
void Empujon::animar(bool apretado)
{
    m_anim.stop();
    if (!isVisible()) {
        m_fondo = apretado ? 1 : 0;
        update();
        return;
    }
    m_anim.setStartValue(m_fondo);
    m_anim.setEndValue(apretado ? 1.0 : 0.0);
    m_anim.setDuration(80);
    m_anim.setEasingCurve(QEasingCurve::OutCubic);
    m_anim.start();
}

void Empujon::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton) {
        evento->ignore();
        return;
    }
    apretar();
}

// Qt delivers the second press of a quick pair as a double click. Treated as a press, two fast
// taps bend twice.
void Empujon::mouseDoubleClickEvent(QMouseEvent* evento)
{
    mousePressEvent(evento);
}

// Qt keeps sending mouse events to the widget where the press began, so a release outside the
// button still ends the bend.
void Empujon::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton)
        soltar();
}

void Empujon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    QPainterPath forma;
    forma.addRoundedRect(r, 5, 5);
    p.fillPath(forma, mezclar(EstiloVDJ::pad(), colores::pool(), m_fondo));
    // The ink changes at once with the press, while the background takes its 80 ms. A disabled
    // button halves the alpha of the placeholder colour.
    QColor tinta;
    if (m_apretado)
        tinta = QColor::fromRgbF(0, 0, 0, 0.85f);
    else if (m_habilitado)
        tinta = palette().color(QPalette::WindowText);
    else {
        tinta = palette().color(QPalette::PlaceholderText);
        tinta.setAlphaF(tinta.alphaF() * 0.5f);
    }
    // The minus or plus sign, drawn as bold strokes the size of an 11-point symbol.
    QPen lapiz(tinta, 2);
    lapiz.setCapStyle(Qt::RoundCap);
    p.setPen(lapiz);
    const QPointF c = r.center();
    // Each stroke is 9 points long, and its round caps add 1 at either end, which makes 11.
    constexpr double medio = 4.5;
    p.drawLine(QPointF(c.x() - medio, c.y()), QPointF(c.x() + medio, c.y()));
    if (m_signo >= 0)
        p.drawLine(QPointF(c.x(), c.y() - medio), QPointF(c.x(), c.y() + medio));
}
