#include "admin/vistas/instalar.h"

#include "admin/admin.h"
#include "admin/vistas/vistaadmanuncios.h"
#include "admin/vistas/vistaadmbitacora.h"
#include "admin/vistas/vistaadmcomentarios.h"
#include "admin/vistas/vistaadmresumen.h"
#include "app/avisos.h"
#include "base/programa.h"
#include "ui/pantallas.h"
#include "window/vecinosventana.h"

namespace partes::pantallasAdmin {

namespace {

class AdminDeVentana final : public AdminVentana
{
public:
    explicit AdminDeVentana(Admin& adm) : m_adm(adm) {}
    QCoro::Task<> comprobarAdmin() override { return m_adm.comprobar(); }

private:
    Admin& m_adm;
};

} // namespace

void instalar(Programa& programa)
{
    Admin& adm = Programa::de<Admin>();
    Programa::de<VecinosVentana>().admin.conectar(&programa.crear<AdminDeVentana>(adm));
    pantallas::registrarAdmin(PantallaAdmin::resumen, [](const Seccion&, pantallas::Contexto& c) -> QWidget* {
        return new VistaAdmResumen(Admin::shared(), c.nav);
    });
    // Members' comments, announcements and the audit log.
    pantallas::registrarAdmin(PantallaAdmin::comentarios, [](const Seccion&, pantallas::Contexto& c) -> QWidget* {
        return new VistaAdmComentarios(Admin::shared(), c.nav, Avisos::shared());
    });
    pantallas::registrarAdmin(PantallaAdmin::anuncios, [](const Seccion&, pantallas::Contexto&) -> QWidget* {
        return new VistaAdmAnuncios(Admin::shared(), Avisos::shared());
    });
    pantallas::registrarAdmin(PantallaAdmin::bitacora, [](const Seccion&, pantallas::Contexto& c) -> QWidget* {
        return new VistaAdmBitacora(Admin::shared(), c.nav);
    });
    programa.marcar(Parte::admin);
}

} // namespace partes::pantallasAdmin
