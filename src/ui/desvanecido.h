#pragma once

#include <QEasingCurve>

class QVariantAnimation;
class QWidget;

// The opacity of a layer drawn over a screen, fading between shown (1) and hidden (0): one fade for
// each change of state, none while the state stays. The layer repaints at each step and draws itself
// at opacidad().
class Desvanecido
{
public:
    static constexpr int kMs = 350;

    // The animation is a child of `capa`, which it repaints.
    Desvanecido(QWidget& capa, bool visible, QEasingCurve curva = QEasingCurve::Linear);
    Desvanecido(const Desvanecido&) = delete;
    Desvanecido& operator=(const Desvanecido&) = delete;

    // The state it is in or fading towards.
    bool visible() const { return m_visible; }
    qreal opacidad() const { return m_opacidad; }
    // Fades from where it is towards `visible`; nothing when it is so already.
    void ir(bool visible);
    // At once, without a fade: whatever was fading stops.
    void fijar(bool visible);
    // Stops where it is.
    void detener();

private:
    QWidget& m_capa;
    QVariantAnimation* m_anim;
    bool m_visible;
    qreal m_opacidad;
};
