#pragma once

#include "app/cuenta.h"

#include <QWidget>

class QLabel;
class QPushButton;

// The screen that fills the main window while nobody is signed in: the logo and name, one button
// that starts the browser sign-in, and whatever the account has to say. It keeps no state of its own.
class VistaEntrada : public QWidget
{
    Q_OBJECT
public:
    explicit VistaEntrada(Cuenta& cuenta = Cuenta::shared(), QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void actualizar();

    Cuenta& m_cuenta;
    QPushButton* m_boton;
    QLabel* m_error;
};
