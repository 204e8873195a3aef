#pragma once

#include <QAbstractButton>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>

class QSlider;
class Reproductor;
class QToolButton;

// The pieces the player's strips share: the player bar and the companion's mini player.

// A now-playing area that is one flat button whose label is made of other widgets.
class BotonAhora : public QAbstractButton
{
public:
    using QAbstractButton::QAbstractButton;

protected:
    void paintEvent(QPaintEvent*) override {}
    QSize sizeHint() const override;
};

namespace mandos {
// A borderless button for a symbol `puntos` high.
QToolButton* botonPlano(qreal puntos, QWidget* padre);
// Tinted with the accent; goes where it is pressed.
void tintar(QSlider* s);
// Previous, play/pause and next act on the player `rep` holds, while it holds one.
void conectarTransporte(QToolButton* anterior, QToolButton* play, QToolButton* siguiente, const QPointer<Reproductor>& rep);
} // namespace mandos

// A seek slider's pacing: rapid seeks freeze playback, so while the knob is dragged the first value
// goes at once, then one every kEntreMs, and the value at release (or the last one pending) always
// goes. The slider works in thousandths of a second.
class RitmoBusqueda : public QObject
{
    Q_OBJECT
public:
    static constexpr int kEntreMs = 120;

    RitmoBusqueda(QSlider& slider, std::function<void(double)> ir);

    // Puts the knob at `posicion` in a range up to `tope` seconds without seeking; the clock never
    // pulls the knob from under the user's hand.
    void poner(double posicion, double tope);

private:
    void pedir(double segundos);
    void mandar();

    QSlider& m_slider;
    std::function<void(double)> m_ir;
    QTimer m_pulso;
    std::optional<double> m_pendiente;
    bool m_poniendo = false;
};
