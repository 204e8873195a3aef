#pragma once

#include <QWidget>

// The base of the console's hands-on controls (knobs, faders, nudge buttons). However a gesture
// stops, it ends through terminar() as a release would: released, the button come up where the
// control never heard it, the control hidden or disabled, its window deactivated, the pointer grab
// lost. The pointer is tracked, so a move without the button tells of a lost release. A subclass's
// destructor calls terminar() itself (by the time this base's runs, the subclass is gone).
class MandoVDJ : public QWidget
{
    Q_OBJECT
public:
    explicit MandoVDJ(QWidget* parent = nullptr);

protected:
    // Ends the gesture under way, if any.
    virtual void terminar() = 0;
    // The button went down on the control and has not come up; only such a gesture ends when the
    // button turns out to be up (a wheel burst does not).
    virtual bool pulsado() const = 0;
    bool event(QEvent* evento) override;
};
