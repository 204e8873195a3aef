/*
 * Turns mouse and wheel events into calls on the subclass's hooks. pulsar only notes the point;
 * the first move of at least 1 point, or a direct empezarArrastre, begins the drag, and from then
 * on each move goes through mandar. The release handler and terminar both clear the flags, so
 * soltar runs once per drag.
 */
#include "console/vistas/mandoarrastre.h"

#include "console/vistas/rueda.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>

MandoArrastre::MandoArrastre(QWidget* parent)
    : MandoVDJ(parent), m_rueda(new Rueda([this](double paso) { pasoRueda(paso); }, [this] { soltar(); }, this))
{
    setAttribute(Qt::WA_Hover);
}

void MandoArrastre::pulsar(const QPointF& punto)
{
    m_pulsado = true;
    m_desde = punto;
}

void MandoArrastre::empezarArrastre(const QPointF& punto)
{
    m_arrastra = true;
    alEmpezarArrastre();
    mandar(valorArrastre(punto));
}

void MandoArrastre::terminar()
{
    m_pulsado = false;
    if (m_arrastra) {
        // The flag falls before the hooks run, so a nested call finds no drag left to end.
        m_arrastra = false;
        alAcabarArrastre();
        soltar();
    }
    // A wheel burst needs no press, so it is closed whatever the flags said.
    m_rueda->terminar();
}

void MandoArrastre::mouseMoveEvent(QMouseEvent* evento)
{
    if (!m_pulsado)
        return;
    if (!m_arrastra) {
        const QPointF d = evento->position() - m_desde;
        // A move of (0.6, 0.6) measures about 0.85 and still counts as a still press.
        if (std::hypot(d.x(), d.y()) < 1)
            return;
        empezarArrastre(evento->position());
        return;
    }
    mandar(valorArrastre(evento->position()));
}

void MandoArrastre::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton || !m_pulsado) {
        evento->ignore();
        return;
    }
    m_pulsado = false;
    if (!m_arrastra)
        return;
    mandar(valorArrastre(evento->position()));
    m_arrastra = false;
    alAcabarArrastre();
    soltar();
}

void MandoArrastre::wheelEvent(QWheelEvent* evento)
{
    if (!tomaRueda()) {
        evento->ignore();
        return;
    }
    m_rueda->girar(Rueda::paso(*evento));
    evento->accept();
}

void MandoArrastre::enterEvent(QEnterEvent* evento)
{
    QWidget::enterEvent(evento);
    m_encima = true;
    alCambiarEncima();
}

void MandoArrastre::leaveEvent(QEvent* evento)
{
    QWidget::leaveEvent(evento);
    m_encima = false;
    alCambiarEncima();
}
