#pragma once

#include "admin/vistas/marcoadm.h"

#ifndef Q_MOC_RUN
#include <QCoroTask>
#endif
#include <QJsonObject>
#include <QList>

class GraficoAdm;
class Navegacion;
class RejillaAdm;
class TablaAdm;
class TarjetaAdm;

// The service's money, to look at only: what was charged month by month, how many pay through each
// gateway, the latest charges, the failed and refunded ones and what Stripe refused. It reads two
// reports, Stripe's only once the service's own has answered, and each half keeps its own figures
// and says on its own when it could not load. Every charge opens the account of whoever paid it.
class VistaAdmDinero : public MarcoAdm
{
    Q_OBJECT
public:
    VistaAdmDinero(Admin& adm, Navegacion& nav, QWidget* parent = nullptr);
    VistaAdmDinero();

    QCoro::Task<> cargar();
    const QJsonObject& respuesta() const { return m_r; }
    const QJsonObject& respuestaStripe() const { return m_st; }
    // The two halves' loads; the frame's own stays unused, so the page shows no loading bar.
    CargaAdm& cargaDinero() const { return *m_cargaDinero; }
    CargaAdm& cargaStripe() const { return *m_cargaStripe; }
    bool cargando() const;

    GraficoAdm* grafico() const { return m_grafico; }
    const QList<TarjetaAdm*>& tarjetas() const { return m_tarjetas; }
    TablaAdm* tablaRecientes() const { return m_recientes; }
    TablaAdm* tablaFallidos() const { return m_fallidos; }
    TablaAdm* tablaStripe() const { return m_stripe; }
    QLabel* nota() const { return m_nota; }
    QLabel* lineaStripe() const { return m_lineaStripe; }

protected:
    void recargar() override;

private:
    void pintarDinero();
    void pintarStripe();
    void ponerFallo();
    void abrir(const QList<QJsonObject>& lista, int fila);

    Navegacion& m_nav;
    CargaAdm* m_cargaDinero;
    CargaAdm* m_cargaStripe;
    QJsonObject m_r;
    QJsonObject m_st;
    QList<QJsonObject> m_filasRecientes;
    QList<QJsonObject> m_filasFallidos;
    QList<QJsonObject> m_filasStripe;
    GraficoAdm* m_grafico;
    RejillaAdm* m_rejilla;
    QList<TarjetaAdm*> m_tarjetas;
    TablaAdm* m_recientes;
    TablaAdm* m_fallidos;
    QLabel* m_nota;
    QLabel* m_lineaStripe;
    TablaAdm* m_stripe;
};
