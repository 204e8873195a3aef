/*
 * Lies over another widget and turns left-button presses and drags on it into seeks on one deck. A
 * press or move goes through cambio(), which has posicion() map the pointer to seconds, shows that
 * time as a preview through m_vivo and draws it in a label. A release goes to terminar(), which
 * sends the seek through m_puente; any interruption goes to cancelar(), which only withdraws the
 * preview. Both end in soltar(). m_pulsado tells that the button is down, m_inicio that a drag has
 * begun.
 */
#include "console/vistas/adelantar.h"

#include "player/tiempo.h"
#include "ui/letras.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vivovdj.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A movement shorter than this on the tape is a click, which does nothing.
constexpr double kMinimoCinta = 4;

double acotar(double f, double hasta)
{
    if (std::isnan(f))
        return 0;
    // std::clamp needs its upper limit at or above the lower one: a tape of 0.02 s passes −0.03
    // here, which becomes 0.
    return std::clamp(f, 0.0, std::max(hasta, 0.0));
}

// Shared by measuring and painting, so the capsule fits the text drawn in it.
QFont letraEtiqueta(const QFont& base)
{
    return letras::conPuntos(base, 12, QFont::Bold);
}

} // namespace

Adelantar::Adelantar(QWidget* sobre, Forma forma, VivoVDJ& vivo, PuenteVDJ& puente)
    : QWidget(sobre), m_forma(forma), m_vivo(vivo), m_puente(puente)
{
    // Without tracking, moves arrive only while a button is down, and the hover cursor could not
    // follow the zone.
    setMouseTracking(true);
    if (sobre) {
        sobre->installEventFilter(this);
        setGeometry(sobre->rect());
    }
    raise();
}

Adelantar::~Adelantar()
{
    // Uses m_vivo when a drag is under way, so m_vivo must outlive this widget.
    cancelar();
}

void Adelantar::setDeck(int deck)
{
    if (deck == m_deck)
        return;
    // A drag belongs to the deck it started on.
    cancelar();
    // Changed only after cancelar(), which withdraws the preview from the deck still held here.
    m_deck = deck;
}

void Adelantar::setLargo(double largo)
{
    if (largo == m_largo)
        return;
    m_largo = largo;
    // Written as a negation so that a NaN length also ends the drag.
    if (!(m_largo > 0)) {
        cancelar();
        ponerEncima(false);
    }
}

bool Adelantar::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == parentWidget() && evento->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(objeto, evento);
}

bool Adelantar::event(QEvent* evento)
{
    // The window gave the pointer to another: no release will come.
    if (evento->type() == QEvent::WindowDeactivate)
        cancelar();
    return QWidget::event(evento);
}

bool Adelantar::enZona(const QPointF& punto) const
{
    if (m_forma != Forma::anillo)
        return rect().contains(punto.toPoint());
    // The rim follows the largest circle that fits: 200 by 100 pixels gives a radius of 50 around
    // (100, 50), and points from 50 − grosorAro to 50 away count.
    const double r = std::min(width(), height()) * 0.5;
    const QPointF c = QRectF(rect()).center();
    const double d = std::hypot(punto.x() - c.x(), punto.y() - c.y());
    return d <= r && d >= r - grosorAro;
}

double Adelantar::posicion(const QPointF& punto, const QPointF& pulsado) const
{
    const double w = width();
    const double h = height();
    switch (m_forma) {
    case Forma::barra:
        // With 300 pixels for 240 s, x = 75 gives 60 s; a drag past either edge stays at that end.
        return acotar(punto.x() / std::max(w, 1.0), 1) * m_largo;
    case Forma::anillo: {
        const double dx = punto.x() - w / 2;
        const double dy = -(punto.y() - h / 2);
        // 0 at 12 o'clock, growing clockwise.
        double f = std::atan2(dx, dy) / (2 * std::numbers::pi);
        // atan2 gives −½ to ½ of a turn: 9 o'clock comes out as −0.25 and becomes 0.75, which is
        // 180 s of a 240 s track.
        if (f < 0)
            f += 1;
        return acotar(f, 1) * m_largo;
    }
    case Forma::cinta: {
        // Dragging right pulls the tape back in time.
        const double pps = w / 12;
        // The width spans twelve seconds: at 600 pixels, 50 per second, so dragging 100 to the
        // right from 30 s gives 28 s.
        const double t = m_inicio.value_or(0) - (punto.x() - pulsado.x()) / std::max(pps, 1.0);
        return acotar(t, m_largo - 0.05);
    }
    }
    return 0;
}

void Adelantar::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton || !enZona(evento->position())) {
        // The platter's centre and the rest go to what lies under the zone.
        evento->ignore();
        return;
    }
    m_pulsado = true;
    m_desde = evento->position();
    // The overview and the ring seek on a plain click; the tape waits for a movement.
    if (m_forma != Forma::cinta)
        cambio(evento->position());
    evento->accept();
}

void Adelantar::mouseMoveEvent(QMouseEvent* evento)
{
    const QPointF punto = evento->position();
    if (!m_pulsado) {
        ponerEncima(enZona(punto));
        return;
    }
    // A release that never came (the button is up): the drag is over, with nothing chosen.
    if (!(evento->buttons() & Qt::LeftButton)) {
        cancelar();
        ponerEncima(enZona(punto));
        return;
    }
    // The threshold holds only until the drag begins; afterwards the pointer may come back near
    // its start and is still followed.
    if (m_forma == Forma::cinta && !m_inicio) {
        const QPointF d = punto - m_desde;
        if (std::hypot(d.x(), d.y()) < kMinimoCinta)
            return;
    }
    cambio(punto);
}

void Adelantar::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton || !m_pulsado) {
        evento->ignore();
        return;
    }
    terminar(evento->position());
    // The hover state stands still during a drag, so a release outside the zone is noticed here.
    ponerEncima(enZona(evento->position()));
}

void Adelantar::leaveEvent(QEvent* evento)
{
    QWidget::leaveEvent(evento);
    // With the button still held, the drag goes on outside the widget.
    if (m_pulsado && !(QGuiApplication::mouseButtons() & Qt::LeftButton))
        cancelar();
    if (!m_pulsado)
        ponerEncima(false);
}

void Adelantar::hideEvent(QHideEvent* evento)
{
    QWidget::hideEvent(evento);
    cancelar();
    ponerEncima(false);
}

void Adelantar::changeEvent(QEvent* evento)
{
    QWidget::changeEvent(evento);
    // A disabled widget gets no mouse events, so the release would never arrive.
    if (evento->type() == QEvent::EnabledChange && !isEnabled()) {
        cancelar();
        ponerEncima(false);
    }
}

void Adelantar::cambio(const QPointF& punto)
{
    if (!(m_largo > 0))
        return;
    if (!m_inicio) {
        // Taken once per drag: each tape move is measured from this same start, so moves do not
        // add up.
        m_inicio = m_vivo.posicion(m_deck);
        if (m_forma == Forma::cinta)
            ponerCursor();
    }
    m_destino = posicion(punto, m_desde);
    m_dedo = punto;
    m_vivo.previsualizar(m_deck, m_destino);
    repintarEtiqueta();
}

void Adelantar::terminar(const QPointF& punto)
{
    // A click on the tape leaves m_inicio empty and seeks nowhere.
    if (m_largo > 0 && m_inicio) {
        m_puente.adelantar(m_deck, posicion(punto, m_desde));
        // The bridge leaves the preview in place when it cannot seek (an old plugin, a deck it does
        // not list): the displays go back to the live position either way.
        m_vivo.previsualizar(m_deck, std::nullopt);
    }
    soltar();
}

void Adelantar::cancelar()
{
    if (m_inicio)
        m_vivo.previsualizar(m_deck, std::nullopt);
    soltar();
}

void Adelantar::soltar()
{
    // Read before the resets, which must come before the repaint: with m_destino empty,
    // repintarEtiqueta() erases the old label.
    const bool arrastraba = m_inicio.has_value();
    m_pulsado = false;
    m_inicio.reset();
    m_destino.reset();
    if (arrastraba) {
        ponerCursor();
        repintarEtiqueta();
    }
}

void Adelantar::ponerEncima(bool encima)
{
    // A deck without a length shows no hover cursor; leaving always takes it back.
    if (encima && !(m_largo > 0))
        return;
    if (encima == m_encima)
        return;
    m_encima = encima;
    ponerCursor();
}

void Adelantar::ponerCursor()
{
    if (m_forma == Forma::cinta && m_inicio)
        setCursor(Qt::ClosedHandCursor);
    else if (m_encima)
        setCursor(m_forma == Forma::cinta ? Qt::OpenHandCursor : Qt::PointingHandCursor);
    else
        unsetCursor();
}

QString Adelantar::etiqueta() const
{
    return m_destino ? mmss(*m_destino) : QString();
}

QPointF Adelantar::centroEtiqueta() const
{
    const double w = width();
    const double h = height();
    // Below twice margenEtiqueta in width, the upper limit is raised to the lower one, as
    // std::clamp requires.
    const double x = m_forma == Forma::barra ? std::clamp(m_dedo.x(), margenEtiqueta, std::max(w - margenEtiqueta, margenEtiqueta))
                                             : w / 2;
    // On the platter, below its centre.
    const double y = m_forma == Forma::anillo ? h / 2 + 30 : h / 2;
    return {x, y};
}

QRectF Adelantar::marcoEtiqueta() const
{
    if (!m_destino)
        return {};
    const QFontMetricsF medidas(letraEtiqueta(font()));
    const QSizeF tam(medidas.horizontalAdvance(etiqueta()) + 12, medidas.height() + 4);
    const QPointF c = centroEtiqueta();
    return QRectF(c.x() - tam.width() / 2, c.y() - tam.height() / 2, tam.width(), tam.height());
}

void Adelantar::repintarEtiqueta()
{
    const QRectF ahora = marcoEtiqueta();
    // Covers the old and new places of the label, plus a pixel for the outline's soft edge.
    update(m_etiquetaPintada.united(ahora).adjusted(-1, -1, 1, 1).toAlignedRect());
    m_etiquetaPintada = ahora;
}

void Adelantar::paintEvent(QPaintEvent*)
{
    if (!m_destino)
        return;
    const QRectF marco = marcoEtiqueta();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double radio = marco.height() / 2;
    QPainterPath capsula;
    capsula.addRoundedRect(marco, radio, radio);
    p.fillPath(capsula, QColor::fromRgbF(0, 0, 0, 0.8f));
    p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.3f), 0.5));
    p.drawPath(capsula);
    p.setFont(letraEtiqueta(font()));
    p.setPen(Qt::white);
    p.drawText(marco, Qt::AlignCenter, etiqueta());
}
