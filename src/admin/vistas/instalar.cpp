/*
 * Plugs the staff console into the program: it connects the staff check to the window, registers
 * how to build the staff screens, and then marks the admin part. No screen is built by instalar
 * itself; the constructor calls sit in the lambdas it registers.
 */
#include "admin/vistas/instalar.h"

#include "admin/admin.h"
#include "admin/vistas/vistaadmanuncios.h"
#include "admin/vistas/vistaadmbitacora.h"
#include "admin/vistas/vistaadmcomentarios.h"
#include "admin/vistas/vistaadmcrecimiento.h"
#include "admin/vistas/vistaadmdinero.h"
#include "admin/vistas/vistaadmdj.h"
#include "admin/vistas/vistaadmdjs.h"
#include "admin/vistas/vistaadmenvivo.h"
#include "admin/vistas/vistaadmpase.h"
#include "admin/vistas/vistaadmresumen.h"
#include "admin/vistas/vistaadmsubidas.h"
#include "admin/vistas/vistaadmsuscriptores.h"
#include "app/avisos.h"
#include "base/programa.h"
#include "ui/pantallas.h"
#include "window/vecinosventana.h"

namespace partes::pantallasAdmin {

namespace {

// Adapts Admin to the interface the window asks through, forwarding the check as it is. It holds
// only a reference, so the Admin must outlive it.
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
    // The adapter is created through the program and its address handed over, so it has to live
    // for as long as the window may ask for the check.
    Programa::de<VecinosVentana>().admin.conectar(&programa.crear<AdminDeVentana>(adm));
    // Like the factories below, this one captures nothing: it takes Admin::shared() and the
    // navigation when it runs, so it keeps no reference to this function's locals.
    pantallas::registrarAdmin(PantallaAdmin::resumen, [](const Seccion&, pantallas::Contexto& c) -> QWidget* {
        return new VistaAdmResumen(Admin::shared(), c.nav);
    });
    // The member search and one member's account; a member opened from the account's own page
    // (another id) reloads the page shown.
    pantallas::registrarAdmin(PantallaAdmin::djs, [](const Seccion&, pantallas::Contexto& c) -> QWidget* {
        return new VistaAdmDJs(Admin::shared(), c.nav);
    });
    // This section carries a member id, so it is registered with two functions: one builds the
    // page, the other points an existing page at another member.
    pantallas::registrar(
        Seccion::Caso::adminDJ,
        [](const Seccion& s, pantallas::Contexto& c) -> QWidget* {
            // como gives a pointer that may be null; a section without an id opens the page with
            // 0.
            const qint64* id = s.como<qint64>();
            return new VistaAdmDJ(Admin::shared(), c.nav, Avisos::shared(), id ? *id : 0);
        },
        [](QWidget* pantalla, const Seccion& s) {
            // A widget of another class casts to null. In that case, or when the section has no
            // id, the page stays as it is.
            auto* v = qobject_cast<VistaAdmDJ*>(pantalla);
            if (const qint64* id = s.como<qint64>(); v && id)
                v->setId(*id);
        });
    // The money and the membership.
    pantallas::registrarAdmin(PantallaAdmin::dinero, [](const Seccion&, pantallas::Contexto& c) -> QWidget* {
        return new VistaAdmDinero(Admin::shared(), c.nav);
    });
    pantallas::registrarAdmin(PantallaAdmin::suscriptores, [](const Seccion&, pantallas::Contexto& c) -> QWidget* {
        return new VistaAdmSuscriptores(Admin::shared(), c.nav);
    });
    // The free weekend, who is on now and the pool's new music: to look at only.
    pantallas::registrarAdmin(PantallaAdmin::pase, [](const Seccion&, pantallas::Contexto& c) -> QWidget* {
        return new VistaAdmPase(Admin::shared(), c.nav);
    });
    pantallas::registrarAdmin(PantallaAdmin::envivo, [](const Seccion&, pantallas::Contexto& c) -> QWidget* {
        return new VistaAdmEnVivo(Admin::shared(), c.nav);
    });
    pantallas::registrarAdmin(PantallaAdmin::subidas, [](const Seccion&, pantallas::Contexto&) -> QWidget* {
        return new VistaAdmSubidas(Admin::shared());
    });
    pantallas::registrarAdmin(PantallaAdmin::crecimiento, [](const Seccion&, pantallas::Contexto&) -> QWidget* {
        return new VistaAdmCrecimiento(Admin::shared());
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
    // Comes last, so the part is marked only after the registrations above have run.
    programa.marcar(Parte::admin);
}

} // namespace partes::pantallasAdmin
