#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

// A small popup window above the button that opens it (a footer's menu): a click elsewhere or
// Escape closes it, and a click on that button while it is open only closes it. `alCerrar` runs
// whenever it hides, however it was closed.
class Emergente : public QWidget
{
public:
    Emergente(QWidget* padre, QWidget* ancla, const QColor& fondo);

    std::function<void()> alCerrar;

    // Shows it above the button, centred on it, kept on the screen.
    void mostrarSobreAncla();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    QWidget* m_ancla;
    QColor m_fondo;
};
