#include "home/vistas/encima.h"

#include <QPainter>
#include <QVariantAnimation>
#include <QWidget>

#include <cmath>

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
    m_animacion->setStartValue(m_avance);
    m_animacion->setEndValue(activo ? 1.0 : 0.0);
    m_animacion->start();
    m_widget->update();
    return true;
}

void sombraSuave(QPainter& p, const QRectF& cuadro, qreal esquina, qreal radio, qreal opacidad)
{
    p.save();
    p.setPen(Qt::NoPen);
    const int pasos = std::max(1, static_cast<int>(std::ceil(radio / 2)));
    for (int i = pasos; i >= 1; --i) {
        const qreal d = radio * i / pasos;
        QColor c(0, 0, 0);
        c.setAlphaF(static_cast<float>(opacidad / pasos * 0.9));
        p.setBrush(c);
        p.drawRoundedRect(cuadro.adjusted(-d / 2, -d / 2, d / 2, d / 2), esquina + d / 2, esquina + d / 2);
    }
    p.restore();
}
