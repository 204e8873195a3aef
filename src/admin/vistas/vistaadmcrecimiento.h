#pragma once

#include "admin/vistas/paginaadm.h"

#include <QJsonObject>
#include <QList>

class GraficoAdm;
class TablaAdm;

// How the membership grows: paying members month by month as a chart, a table of paying, new, lost
// and net members with each month's income and new accounts, last month first, and the new accounts
// week by week.
class VistaAdmCrecimiento : public PaginaAdm
{
    Q_OBJECT
public:
    explicit VistaAdmCrecimiento(Admin& adm, QWidget* parent = nullptr);
    VistaAdmCrecimiento();


    GraficoAdm* grafico() const { return m_grafico; }
    TablaAdm* tablaMeses() const { return m_meses; }
    TablaAdm* tablaSemanas() const { return m_semanas; }
    QLabel* nota() const { return m_nota; }

    // The months worth showing: those with paying members or new accounts, in the reply's order.
    static QList<QJsonObject> mesesConDatos(const QJsonObject& respuesta);
    // The chart's top: the most paying members of those months, 1 when there are none.
    static double tope(const QList<QJsonObject>& meses);
    // The cells of a month's row, "Mes" to "Cuentas nuevas".
    static QStringList filaMes(const QJsonObject& mes);

private:
    void pintar() override;

    GraficoAdm* m_grafico;
    TablaAdm* m_meses;
    TablaAdm* m_semanas;
    QLabel* m_nota;
};
