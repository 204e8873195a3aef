#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class CargadorImagenes;
class CopiaPerfil;
class LogoRemoto;
class Perfil;
struct PerfilVenue;
class QLabel;
class QVBoxLayout;

// The venue's card as the public directory lists it: the logo (whether or not the page shows it),
// the name, the address line, the nights and the DJ.
class TarjetaDirectorio : public QWidget
{
    Q_OBJECT
public:
    explicit TarjetaDirectorio(CopiaPerfil& p, QWidget* parent = nullptr);
    TarjetaDirectorio(CopiaPerfil& p, Perfil& dj, QWidget* parent = nullptr, CargadorImagenes* cargador = nullptr);

    // Address, town and country name, those not empty, joined by ", ".
    static QString lineaDireccion(const PerfilVenue& p);

    LogoRemoto* logo() const { return m_logo; }
    QLabel* nombre() const { return m_nombre; }
    QLabel* direccion() const { return m_direccion; }
    // The nights' lines, as shown.
    QStringList noches() const;
    QLabel* conDj() const { return m_conDj; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void refrescar();

    CopiaPerfil& m_p;
    Perfil& m_dj;
    LogoRemoto* m_logo;
    QLabel* m_nombre;
    QLabel* m_direccion;
    QVBoxLayout* m_noches;
    QLabel* m_conDj;
};
