#pragma once

#include <QWidget>

class CopiaPerfil;
class QLineEdit;

// The venue's phone, as typed: no format, no check.
class SeccionTelefono : public QWidget
{
    Q_OBJECT
public:
    explicit SeccionTelefono(CopiaPerfil& p, QWidget* parent = nullptr);

    QLineEdit* campoTelefono() const { return m_telefono; }

private:
    void refrescar();

    CopiaPerfil& m_p;
    QLineEdit* m_telefono;
};
