#pragma once

#include "admin/vistas/paginaadm.h"

#include <QJsonObject>
#include <QList>

class Navegacion;
class TablaAdm;
class TarjetaAdm;

// Who really pays: the month's income from members up to date, how many are up to date, behind
// with a payment, cancelled with time left or on the weekend pass, and the members of the first
// three groups, each one click from their account.
class VistaAdmSuscriptores : public PaginaAdm
{
    Q_OBJECT
public:
    VistaAdmSuscriptores(Admin& adm, Navegacion& nav, QWidget* parent = nullptr);
    VistaAdmSuscriptores();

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

private:
    void pintar() override;
    void grupo(Grupo& g, const QList<QJsonObject>& miembros);

    Navegacion& m_nav;
    // Until a reply comes the income card stays blank: $0.00 would be a figure nobody gave.
    QList<TarjetaAdm*> m_tarjetas;
    QList<Grupo> m_grupos;
};
