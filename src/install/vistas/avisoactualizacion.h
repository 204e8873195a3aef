#pragma once

#include <QWidget>

class Actualizador;
class QPushButton;

// The update notice in the main window's toolbar: once a new version is ready, a button that puts it
// in place and restarts; where this copy cannot replace itself, the same button opens the download
// page. Nothing shows before that.
class AvisoActualizacion : public QWidget
{
    Q_OBJECT
public:
    explicit AvisoActualizacion(Actualizador& act, QWidget* parent = nullptr);
    explicit AvisoActualizacion(QWidget* parent = nullptr);

    QPushButton* boton() const { return m_boton; }

private:
    void poner();

    Actualizador& m_act;
    QPushButton* m_boton;
};
