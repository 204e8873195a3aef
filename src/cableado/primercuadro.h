#pragma once

#include <QObject>

#include <chrono>
#include <functional>

class QTimer;
class QWidget;

namespace cableado {

// Runs `luego` once `ventana` has drawn its first frame (from the event loop, after the paint), or
// after `limite` when no frame comes (a window the desktop keeps hidden), whichever is first; once.
// What the first frame does not need waits behind it this way, so it never holds the window.
class PrimerCuadro : public QObject
{
public:
    PrimerCuadro(QWidget& ventana, std::function<void()> luego, std::chrono::milliseconds limite);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void cumplir();

    std::function<void()> m_luego;
    QTimer* m_limite;
};

} // namespace cableado
