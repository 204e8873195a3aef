/*
 * Eases a hover flag into a number between 0 and 1, storing every step of the animation and
 * repainting the widget with it.
 */
#include "home/vistas/encima.h"

#include <QVariantAnimation>
#include <QWidget>

Encima::Encima(QWidget* widget) : QObject(widget), m_widget(widget), m_animacion(new QVariantAnimation(this))
{
    m_animacion->setDuration(150);
    m_animacion->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animacion, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_avance = v.toReal();
        m_widget->update();
    });
}

bool Encima::poner(bool activo)
{
    if (activo == m_activo)
        return false;
    m_activo = activo;
    m_animacion->stop();
    // Starting from the current value keeps a reversal smooth: leaving at 0.6 runs from 0.6 down
    // to 0.
    m_animacion->setStartValue(m_avance);
    m_animacion->setEndValue(activo ? 1.0 : 0.0);
    m_animacion->start();
    m_widget->update();
    return true;
}
