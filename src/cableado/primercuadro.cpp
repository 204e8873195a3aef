/*
 * Two triggers, a paint seen by the event filter and a single-shot timer, lead to the same
 * cumplir(), which empties the callback so that it runs once.
 */
#include "cableado/primercuadro.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace cableado {

PrimerCuadro::PrimerCuadro(QWidget& ventana, std::function<void()> luego, std::chrono::milliseconds limite)
    : QObject(&ventana), m_luego(std::move(luego)), m_limite(new QTimer(this))
{
    m_limite->setSingleShot(true);
    connect(m_limite, &QTimer::timeout, this, &PrimerCuadro::cumplir);
    m_limite->start(limite);
    ventana.installEventFilter(this);
}

bool PrimerCuadro::eventFilter(QObject* objeto, QEvent* evento)
{
    // After the paint has reached the screen, not inside it.
    if (evento->type() == QEvent::Paint && m_limite->isActive()) {
        // An inactive timer also marks the paint as seen, so further paints queue nothing.
        m_limite->stop();
        QTimer::singleShot(0, this, &PrimerCuadro::cumplir);
    }
    return QObject::eventFilter(objeto, evento);
}

void PrimerCuadro::cumplir()
{
    if (!m_luego)
        return;
    parent()->removeEventFilter(this);
    // Moved to a local so the callback survives if it destroys the window, and this object with
    // it.
    const auto luego = std::move(m_luego);
    m_luego = nullptr;
    luego();
}

} // namespace cableado
