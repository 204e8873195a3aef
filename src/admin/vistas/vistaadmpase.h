#pragma once

#include "admin/vistas/paginaadm.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

class Navegacion;
class QComboBox;
class TablaAdm;
class TarjetaAdm;

// The free weekend: how many members had it, have it now, used it and went on to pay, and the
// members themselves, filtered on screen; each row opens that member's account.
class VistaAdmPase : public PaginaAdm
{
    Q_OBJECT
public:
    VistaAdmPase(Admin& adm, Navegacion& nav, QWidget* parent = nullptr);
    VistaAdmPase();

    const QList<TarjetaAdm*>& tarjetas() const { return m_tarjetas; }
    QComboBox* menuFiltro() const { return m_menu; }
    TablaAdm* tabla() const { return m_tabla; }
    // The value of the chosen filter: "", "activo", "entro", "noentro" or "pago".
    QString filtro() const;
    void setFiltro(const QString& filtro);
    // The members the table shows, in the reply's order.
    const QList<QJsonObject>& miembros() const { return m_miembros; }

    // Whether `filtro` keeps the member; an unknown filter keeps everyone.
    static bool queda(const QJsonObject& miembro, const QString& filtro);
    static QStringList fila(const QJsonObject& miembro);

private:
    void pintar() override;
    void filtrar();

    Navegacion& m_nav;
    QList<TarjetaAdm*> m_tarjetas;
    QComboBox* m_menu;
    TablaAdm* m_tabla;
    QList<QJsonObject> m_miembros;
};
