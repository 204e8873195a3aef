#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWheelEvent;

// The scroll wheel of a console control: each wheel event moves the control at once, and a burst of
// events ends once, 0.25 s after the last one. The control hands its wheel events here; it lets one
// through (so the scroll area around it scrolls) only when it takes no wheel.
class Rueda : public QObject
{
    Q_OBJECT
public:
    using Mover = std::function<void(double paso)>;
    using Fin = std::function<void()>;

    static constexpr int esperaFinMs = 250;

    Rueda(Mover mover, Fin fin, QObject* parent = nullptr);
    // Ends a burst still under way.
    ~Rueda() override;

    // The value step of one event: a trackpad's precise delta covers the range in 400 points, a
    // classic wheel's in 50 lines; scrolling up raises the value.
    static double paso(const QWheelEvent& evento);

    // One event: moves by `paso` (nothing for a zero step) and puts the end of the burst off.
    void girar(double paso);
    // The burst ends now, however it stopped (the control hidden, disabled or gone).
    void terminar();
    bool enRafaga() const { return m_rafaga; }

private:
    void esperarFin(quint64 vuelta);

    Mover m_mover;
    Fin m_fin;
    bool m_rafaga = false;
    // Every event starts a new wait; only the wait of the last one ends the burst.
    quint64 m_vuelta = 0;
};
