#pragma once

#include <QPushButton>

#include <functional>

class PuenteVDJ;

// "Todo a la cola" in a list's header: sends the whole list to VirtualDJ's deck queue through the
// action its screen gives. Shown only while the bridge is connected, disabled while the list has
// nothing to send; `grande` is the bordered style, else a borderless one in the pool colour.
class BotonTodoCola : public QPushButton
{
    Q_OBJECT
public:
    BotonTodoCola(int cuantas, bool grande, std::function<void()> accion, PuenteVDJ& p, QWidget* parent = nullptr);
    BotonTodoCola(int cuantas, bool grande, std::function<void()> accion, QWidget* parent = nullptr);

    int cuantas() const { return m_cuantas; }
    // The tracks the action would send, as the list changes.
    void setCuantas(int cuantas);
    bool grande() const { return m_grande; }

private:
    void seguirPuente();

    PuenteVDJ& m_p;
    int m_cuantas = 0;
    bool m_grande = false;
    std::function<void()> m_accion;
};
