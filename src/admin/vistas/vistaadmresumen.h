#pragma once

#include "admin/vistas/marcoadm.h"

#ifndef Q_MOC_RUN
#include <QCoroTask>
#endif
#include <QJsonObject>
#include <QList>

class Navegacion;
class QLabel;
class QVBoxLayout;
class TarjetaAdm;

// The console's first screen: the service's warnings and eleven figures, most of which open the
// screen that explains them. Each load also sets both sidebar badges.
class VistaAdmResumen : public MarcoAdm
{
    Q_OBJECT
public:
    explicit VistaAdmResumen(Admin& adm, Navegacion& nav, QWidget* parent = nullptr);
    VistaAdmResumen();

    QCoro::Task<> cargar();
    const QJsonObject& respuesta() const { return m_r; }
    const QList<TarjetaAdm*>& tarjetas() const { return m_tarjetas; }
    // The warning lines shown now.
    QStringList alertas() const;

protected:
    void recargar() override;

private:
    void pintar();

    Navegacion& m_nav;
    QJsonObject m_r;
    QWidget* m_cajaAlertas;
    QVBoxLayout* m_alertas;
    QList<TarjetaAdm*> m_tarjetas;
};
