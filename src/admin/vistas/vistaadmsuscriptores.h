#pragma once

#include "admin/vistas/marcoadm.h"

#ifndef Q_MOC_RUN
#include <QCoroTask>
#endif
#include <QJsonObject>
#include <QList>

class Navegacion;
class TablaAdm;
class TarjetaAdm;

// Who really pays: the month's income from members up to date, how many are up to date, behind
// with a payment, cancelled with time left or on the weekend pass, and the members of the first
// three groups, each one click from their account.
class VistaAdmSuscriptores : public MarcoAdm
{
    Q_OBJECT
public:
    VistaAdmSuscriptores(Admin& adm, Navegacion& nav, QWidget* parent = nullptr);
    VistaAdmSuscriptores();

    QCoro::Task<> cargar();
    const QJsonObject& respuesta() const { return m_r; }
    const QList<TarjetaAdm*>& tarjetas() const { return m_tarjetas; }

    // One group of members: its heading, its table, and the members its rows open.
    struct Grupo
    {
        const char* titulo;
        const char* lista;
        // The extra column's title and the key it shows; none when null.
        const char* extra;
        const char* claveExtra;
        QLabel* encabezado = nullptr;
        TablaAdm* tabla = nullptr;
        QList<QJsonObject> miembros;
    };
    const QList<Grupo>& grupos() const { return m_grupos; }

protected:
    void recargar() override;

private:
    void pintar();
    void grupo(Grupo& g, const QList<QJsonObject>& miembros);

    Navegacion& m_nav;
    QJsonObject m_r;
    // Until a reply comes the income card stays blank: $0.00 would be a figure nobody gave.
    bool m_leida = false;
    QList<TarjetaAdm*> m_tarjetas;
    QList<Grupo> m_grupos;
};
