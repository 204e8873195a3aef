#pragma once

#include <QObject>

#include <functional>

class QTimer;

// Look-through held by the strip's eye: begun by a press, ended when the main button is up. While
// the window lets the clicks pass the release may never reach the eye, so the button's state is
// read until it is up, wherever the pointer is.
class OjoMirar : public QObject
{
    Q_OBJECT
public:
    static constexpr int kVigilarMs = 40;

    explicit OjoMirar(std::function<void(bool)> mirar, QObject* parent = nullptr);

    void pulsar();
    void soltar();
    // Look-through ended another way (the hot key, the menu, leaving wide mode): stop watching.
    void olvidar();
    bool activo() const { return m_activo; }

private:
    void vigilar();

    std::function<void(bool)> m_mirar;
    QTimer* m_vigia;
    bool m_activo = false;
};
