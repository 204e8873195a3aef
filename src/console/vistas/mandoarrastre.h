#pragma once

#include "console/vistas/mandovdj.h"

#include <QPointF>

class Rueda;

// The gesture the console's sliding controls share (faders, knobs): a press on the control, a drag
// that starts from 1 point of movement (or at once, when the control says so), a value sent at every
// move and at the release, a wheel burst through Rueda, and one release of the value however the
// gesture ends. The control says what a point is worth and where the value goes.
class MandoArrastre : public MandoVDJ
{
    Q_OBJECT
public:
    explicit MandoArrastre(QWidget* parent = nullptr);

    bool encima() const { return m_encima; }
    // A drag is under way.
    bool arrastrando() const { return m_arrastra; }
    const Rueda& rueda() const { return *m_rueda; }
    // Never squeezed below its own size.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // The value a drag gives at a point of the control.
    virtual double valorArrastre(const QPointF& punto) const = 0;
    // Shows the value at once and sends it to VirtualDJ.
    virtual void mandar(double valor) = 0;
    // Lets VirtualDJ's own value show again.
    virtual void soltar() = 0;
    // One wheel step, up or down.
    virtual void pasoRueda(double paso) = 0;
    // Without it the wheel goes to the scroll area around the control.
    virtual bool tomaRueda() const { return true; }
    virtual void alEmpezarArrastre() {}
    virtual void alAcabarArrastre() {}
    // The pointer came onto the control or left it.
    virtual void alCambiarEncima() {}

    // The button went down at `punto`; the drag waits for a movement.
    void pulsar(const QPointF& punto);
    // The drag starts here and now, with the value under `punto`.
    void empezarArrastre(const QPointF& punto);
    QPointF desde() const { return m_desde; }

    void terminar() override;
    bool pulsado() const override { return m_pulsado; }
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    bool m_encima = false;
    // The button went down on the control and has not come up.
    bool m_pulsado = false;
    bool m_arrastra = false;
    QPointF m_desde;
    Rueda* m_rueda;
};
