#pragma once

#include "admin/vistas/paginaadm.h"

#include <QJsonObject>
#include <QList>

class Navegacion;
class QLabel;
class QVBoxLayout;
class TarjetaAdm;

// The console's first screen: the service's warnings and eleven figures, most of which open the
// screen that explains them. Each load also sets both sidebar badges.
class VistaAdmResumen : public PaginaAdm
{
    Q_OBJECT
public:
    explicit VistaAdmResumen(Admin& adm, Navegacion& nav, QWidget* parent = nullptr);
    VistaAdmResumen();

    const QList<TarjetaAdm*>& tarjetas() const { return m_tarjetas; }
    // The warning lines shown now.
    QStringList alertas() const;

private:
    void pintar() override;
    void alLlegar() override;

    Navegacion& m_nav;
    QWidget* m_cajaAlertas;
    QVBoxLayout* m_alertas;
    QList<TarjetaAdm*> m_tarjetas;
};
