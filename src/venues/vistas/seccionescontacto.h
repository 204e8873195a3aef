#pragma once

#include <QWidget>

class CopiaPerfil;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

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

// The links of the public page: menu, Instagram and the Wi-Fi, stored as typed. The Wi-Fi password
// is a plain field: the page publishes it.
class SeccionEnlaces : public QWidget
{
    Q_OBJECT
public:
    explicit SeccionEnlaces(CopiaPerfil& p, QWidget* parent = nullptr);

    QLineEdit* campoMenu() const { return m_menu; }
    QLineEdit* campoInstagram() const { return m_instagram; }
    QLineEdit* campoWifiRed() const { return m_wifiRed; }
    QLineEdit* campoWifiClave() const { return m_wifiClave; }

private:
    void refrescar();

    CopiaPerfil& m_p;
    QLineEdit* m_menu;
    QLineEdit* m_instagram;
    QLineEdit* m_wifiRed;
    QLineEdit* m_wifiClave;
};
