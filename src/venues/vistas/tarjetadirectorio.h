#pragma once

#include "venues/vistas/previavenue.h"

#include <QString>
#include <QStringList>

struct PerfilVenue;
class QLabel;
class QVBoxLayout;

// The venue's card as the public directory lists it: the logo (whether or not the page shows it),
// the name, the address line, the nights and the DJ.
class TarjetaDirectorio : public PreviaVenue
{
    Q_OBJECT
public:
    explicit TarjetaDirectorio(CopiaPerfil& p, QWidget* parent = nullptr);
    TarjetaDirectorio(CopiaPerfil& p, Perfil& dj, QWidget* parent = nullptr, CargadorImagenes* cargador = nullptr);

    // Address, town and country name, those not empty, joined by ", ".
    static QString lineaDireccion(const PerfilVenue& p);

    QLabel* nombre() const { return m_nombre; }
    QLabel* direccion() const { return m_direccion; }
    // The nights' lines, as shown.
    QStringList noches() const;
    QLabel* conDj() const { return m_conDj; }

private:
    void refrescar() override;
    QColor fondo() const override;

    QLabel* m_nombre;
    QLabel* m_direccion;
    QVBoxLayout* m_noches;
    QLabel* m_conDj;
};
