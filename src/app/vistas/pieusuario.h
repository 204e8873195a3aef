#pragma once

#include "app/accesoadmin.h"
#include "app/cuenta.h"
#include "app/navegacion.h"
#include "app/perfil.h"
#include "app/preferencias.h"

#include <QWidget>

#include <functional>

class Avatar;
class QLabel;
class QPushButton;

namespace pie {
class BotonPie;
class PopoverCuenta;
} // namespace pie

// The member's footer at the bottom of the sidebar: today's download counters, the photo and name,
// and a button that opens a popover with the account actions. Loads the profile each time it is shown.
class PieUsuario : public QWidget
{
    Q_OBJECT
public:
    explicit PieUsuario(Perfil& perfil = Perfil::shared(), AccesoAdmin& admin = AccesoAdmin::shared(),
                        Navegacion& navegacion = Navegacion::shared(), Cuenta& cuenta = Cuenta::shared(),
                        Preferencias& preferencias = Preferencias::shared(), QWidget* parent = nullptr);
    ~PieUsuario() override;

    // Whether the account popover is open.
    bool abierto() const { return m_abierto; }
    void setAbierto(bool abierto);
    // The popover, a popup window of its own; for tests and screenshots.
    QWidget* popover() const;


Q_SIGNALS:
    void abiertoChanged();

protected:
    void showEvent(QShowEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    // Lets the member choose an image file, then uploads it.
    void cambiarFoto();
    void actualizarPerfil();
    void retraducir();

    Perfil& m_perfil;
    AccesoAdmin& m_admin;
    Navegacion& m_navegacion;
    Cuenta& m_cuenta;
    Preferencias& m_preferencias;
    pie::BotonPie* m_boton;
    pie::PopoverCuenta* m_popover;
    bool m_abierto = false;
};
