/*
 * Filters the events of a target widget so that it takes drops for the queue. Hover events switch
 * a ring laid over the target, and a drop is read through ArrastreCompa and passed to the queue
 * list by list.
 */
#include "console/vistas/soltarencola.h"

#include "console/arrastrecompa.h"
#include "ui/anillo.h"
#include "vdj/bridge/colavdj.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QWidget>

SoltarEnCola::SoltarEnCola(QWidget* objetivo, ColaVDJ& cola, ArrastreCompa& arrastre)
    : QObject(objetivo)
    , m_objetivo(objetivo)
    , m_cola(cola)
    , m_arrastre(arrastre)
    , m_resalte(nuevoAnillo(objetivo, 8))
{
    objetivo->setAcceptDrops(true);
    objetivo->installEventFilter(this);
}

bool SoltarEnCola::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto != m_objetivo)
        return false;
    // A value means the event was about hovering and ends here; without one, it goes on to the
    // switch below.
    if (const auto sobre = ArrastreCompa::encima(*evento)) {
        setEncima(*sobre);
        return true;
    }
    switch (evento->type()) {
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(evento);
        setEncima(false);
        if (!e->mimeData() || !ArrastreCompa::legible(*e->mimeData())) {
            e->ignore();
            // A refused drop is consumed too, so the target's own handler does not see it.
            return true;
        }
        e->acceptProposedAction();
        for (const QList<Tema>& lista : m_arrastre.leerVarios(*e->mimeData()))
            m_cola.soltar(lista);
        return true;
    }
    case QEvent::Resize:
        m_resalte->setGeometry(m_objetivo->rect());
        // Passed on, since the target still has to handle its own resize.
        return false;
    default:
        return false;
    }
}

void SoltarEnCola::setEncima(bool v)
{
    if (m_encima == v)
        return;
    m_encima = v;
    if (v) {
        // Fitted again on showing, so the ring covers the target's present size.
        m_resalte->setGeometry(m_objetivo->rect());
        m_resalte->raise();
    }
    m_resalte->setVisible(v);
}
