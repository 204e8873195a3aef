#pragma once

#include "admin/vistas/paginaadm.h"

#include <QJsonObject>

#include <optional>

class Navegacion;
class TablaAdm;

// The audit log: what was done from the staff console and what happened with payments, in two
// tables; a line about a member opens that member's account.
class VistaAdmBitacora : public PaginaAdm
{
    Q_OBJECT
public:
    VistaAdmBitacora(Admin& adm, Navegacion& nav, QWidget* parent = nullptr);
    VistaAdmBitacora();

    TablaAdm* tablaAdmin() const { return m_admin; }
    TablaAdm* tablaCobros() const { return m_cobros; }

    // The account a line opens: its id read as a whole number of at least 1.
    static std::optional<qint64> cuentaDe(const QJsonObject& linea, const QString& clave);

private:
    void pintar() override;
    void abrir(const char* lista, const char* clave, int fila);

    Navegacion& m_nav;
    TablaAdm* m_admin;
    TablaAdm* m_cobros;
};
