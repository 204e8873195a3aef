/*
 * Watches for events that cut a gesture short and calls terminar before handing them to QWidget.
 * Moves and leaves end it only when a press is on record while the left button is up; hiding,
 * disabling, deactivation and a lost grab end it without that test.
 */
#include "console/vistas/mandovdj.h"

#include <QGuiApplication>
#include <QMouseEvent>

MandoVDJ::MandoVDJ(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
}

bool MandoVDJ::event(QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::MouseMove:
        if (pulsado() && !(static_cast<QMouseEvent*>(evento)->buttons() & Qt::LeftButton))
            terminar();
        break;
    case QEvent::Leave:
        if (pulsado() && !(QGuiApplication::mouseButtons() & Qt::LeftButton))
            terminar();
        break;
    case QEvent::EnabledChange:
        if (!isEnabled())
            terminar();
        break;
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
    case QEvent::UngrabMouse:
        terminar();
        break;
    default:
        break;
    }
    return QWidget::event(evento);
}
