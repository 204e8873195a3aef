/*
 * Fades a layer with one reused animation, whose every value is stored as the opacity and repaints
 * the layer.
 */
#include "desvanecido.h"

#include <QVariantAnimation>
#include <QWidget>

Desvanecido::Desvanecido(QWidget& capa, bool visible, QEasingCurve curva)
    : m_capa(capa), m_anim(new QVariantAnimation(&capa)), m_visible(visible), m_opacidad(visible ? 1.0 : 0.0)
{
    m_anim->setDuration(kMs);
    m_anim->setEasingCurve(curva);
    QObject::connect(m_anim, &QVariantAnimation::valueChanged, &capa, [this](const QVariant& valor) {
        m_opacidad = valor.toReal();
        m_capa.update();
    });
}

void Desvanecido::ir(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    m_anim->stop();
    // Starts from the present opacity, so a fade turned back halfway does not jump: from 0.4,
    // hiding runs 0.4 to 0.
    m_anim->setStartValue(m_opacidad);
    m_anim->setEndValue(visible ? 1.0 : 0.0);
    m_anim->start();
}

void Desvanecido::fijar(bool visible)
{
    m_anim->stop();
    m_visible = visible;
    m_opacidad = visible ? 1.0 : 0.0;
    m_capa.update();
}

void Desvanecido::detener()
{
    m_anim->stop();
}
