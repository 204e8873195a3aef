#pragma once

#include <QWidget>

class CopiaPerfil;
class QLineEdit;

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
