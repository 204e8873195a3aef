#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <functional>

class AnalisisEnergia;
class Avatar;
class Cuenta;
class LineaTexto;
class Navegacion;
class Perfil;
class QPushButton;
class QVBoxLayout;

namespace piesigmix {
class Menu;
}

// The account footer of the set builder's sidebar: the DJ's picture and name ("Mi cuenta" without
// one); a click opens the menu with the account page, the settings, measuring everything again, the
// report and feedback forms and signing out. Each entry closes the menu before it acts.
class PieSigmix : public QWidget
{
    Q_OBJECT
public:
    explicit PieSigmix(AnalisisEnergia* an, QWidget* parent = nullptr);
    PieSigmix(Perfil* perfil, AnalisisEnergia* an, Navegacion* nav, Cuenta* cuenta, QWidget* parent = nullptr);
    ~PieSigmix() override;

    bool abierto() const { return m_abierto; }
    void setAbierto(bool abierto);
    QAbstractButton* boton() const { return m_boton; }
    // The menu, a popup window of its own.
    QWidget* menu() const;
    QString nombre() const;
    Avatar* avatar() const { return m_avatar; }

Q_SIGNALS:
    void abiertoChanged();

protected:
    void showEvent(QShowEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    void actualizarPerfil();

    Perfil* m_perfil;
    AnalisisEnergia* m_an;
    Navegacion* m_nav;
    Cuenta* m_cuenta;
    QAbstractButton* m_boton;
    Avatar* m_avatar;
    LineaTexto* m_nombre;
    piesigmix::Menu* m_menu;
    bool m_abierto = false;
};
