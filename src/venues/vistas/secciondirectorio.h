#pragma once

#include <QWidget>

class CopiaPerfil;
class QCheckBox;
class QLabel;
class QPushButton;

// Whether the venue is listed in the service's public directory, which needs its town; the listing's
// address opens in the browser.
class SeccionDirectorio : public QWidget
{
    Q_OBJECT
public:
    explicit SeccionDirectorio(CopiaPerfil& p, QWidget* parent = nullptr);

    QCheckBox* interruptor() const { return m_directorio; }
    QLabel* avisoPueblo() const { return m_sinPueblo; }
    // The row "Tus noches salen en" and its link, whose text is the address without scheme.
    QWidget* filaEnlace() const { return m_filaEnlace; }
    QPushButton* enlace() const { return m_enlace; }

private:
    void refrescar();

    CopiaPerfil& m_p;
    QCheckBox* m_directorio;
    QLabel* m_sinPueblo;
    QWidget* m_filaEnlace;
    QPushButton* m_enlace;
};
