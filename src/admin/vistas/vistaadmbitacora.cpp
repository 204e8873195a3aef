/*
 * Shows two tables, staff actions and payment events, both filled from the one reply the base page
 * holds, and opens a member's account from a row. pintar() copies each list of the reply into its
 * table in reply order. A table hands back just a row number, and abrir() looks that number up in
 * the reply again, so rows and lines have to stay in step.
 */
#include "admin/vistas/vistaadmbitacora.h"

#include "admin/admin.h"
#include "admin/ayudasadm.h"
#include "admin/cargaadm.h"
#include "admin/vistas/cabeceraadm.h"
#include "admin/vistas/tablaadm.h"
#include "app/idioma.h"
#include "app/navegacion.h"

#include <QVBoxLayout>

namespace {

QString claveBitacora(const char* k)
{
    return QString::fromLatin1(k);
}

} // namespace

VistaAdmBitacora::VistaAdmBitacora() : VistaAdmBitacora(Admin::shared(), Navegacion::shared()) {}

VistaAdmBitacora::VistaAdmBitacora(Admin& adm, Navegacion& nav, QWidget* parent)
    : PaginaAdm(adm, L("Bitácora"), QStringLiteral("bitacora"), parent), m_nav(nav)
{
    setObjectName(QStringLiteral("vistaAdmBitacora"));
    cabecera()->setSub(L("Todo lo que se hizo desde el admin y lo que pasó con los cobros."));
    // The two lists name the member under different keys: "dj_id" for staff actions, "user_id" for
    // payments.
    m_admin = agregarTabla(L("Desde el admin"), {L("Cuándo"), L("Quién"), L("Qué"), L("DJ"), L("Detalle")},
                           [this](int fila) { abrir("admin", "dj_id", fila); });
    m_cobros = agregarTabla(L("Cobros (suspensiones, PayPal, Stripe)"), {L("Cuándo"), L("Qué"), L("DJ"), L("Detalle")},
                            [this](int fila) { abrir("cobros", "user_id", fila); });
}

void VistaAdmBitacora::pintar()
{
    using adm::tx;
    TablaAdm::Filas admin;
    for (const QJsonObject& l : adm::filas(respuesta().value(claveBitacora("admin")))) {
        admin << QStringList{adm::corta(l.value(claveBitacora("cuando"))), tx(l.value(claveBitacora("quien"))),
                             tx(l.value(claveBitacora("que"))), tx(l.value(claveBitacora("dj"))),
                             tx(l.value(claveBitacora("detalle")))};
    }
    m_admin->setFilas(admin);
    TablaAdm::Filas cobros;
    // Here "DJ" is the member the payment is about.
    for (const QJsonObject& l : adm::filas(respuesta().value(claveBitacora("cobros")))) {
        cobros << QStringList{adm::corta(l.value(claveBitacora("cuando"))), tx(l.value(claveBitacora("que"))),
                              tx(l.value(claveBitacora("quien"))), tx(l.value(claveBitacora("detalle")))};
    }
    m_cobros->setFilas(cobros);
}

// A missing or unreadable id, zero and negatives all give nullopt, so such a row opens nothing: 57
// opens account 57, 0 does nothing.
std::optional<qint64> VistaAdmBitacora::cuentaDe(const QJsonObject& linea, const QString& clave)
{
    const std::optional<qint64> id = adm::entero(linea.value(clave));
    if (!id || *id < 1)
        return std::nullopt;
    return id;
}

// Finds the line by position, which holds while pintar() adds exactly one row per line, unsorted
// and unfiltered. A row number outside the current reply is ignored.
void VistaAdmBitacora::abrir(const char* lista, const char* clave, int fila)
{
    const QList<QJsonObject> lineas = adm::filas(respuesta().value(claveBitacora(lista)));
    if (fila < 0 || fila >= lineas.size())
        return;
    if (const std::optional<qint64> id = cuentaDe(lineas.at(fila), claveBitacora(clave)))
        m_nav.setSeccion(Seccion::adminDJ(*id));
}
