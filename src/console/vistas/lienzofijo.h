#pragma once

#include <QWidget>

#include <functional>

class QPainter;

// A see-through canvas that hands its painter and bounds to a drawing function: the deck's overview
// waveform paints through it. Clicks pass through to what lies behind.
class LienzoFijo : public QWidget
{
    Q_OBJECT
public:
    using Pintar = std::function<void(QPainter&, const QRectF&)>;

    explicit LienzoFijo(QWidget* parent = nullptr);

    // A new drawing function; the canvas draws with it at once.
    void setPintar(Pintar pintar);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    Pintar m_pintar;
};
