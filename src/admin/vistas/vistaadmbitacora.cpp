#include "admin/vistas/vistaadmbitacora.h"

#include "admin/admin.h"
#include "admin/ayudasadm.h"
#include "admin/cargaadm.h"
#include "admin/vistas/cabeceraadm.h"
#include "admin/vistas/tablaadm.h"
#include "app/idioma.h"
#include "app/navegacion.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

QString claveBitacora(const char* k)
{
    return QString::fromLatin1(k);
}

} // namespace

VistaAdmBitacora::VistaAdmBitacora() : VistaAdmBitacora(Admin::shared(), Navegacion::shared()) {}

VistaAdmBitacora::VistaAdmBitacora(Admin& adm, Navegacion& nav, QWidget* parent)
    : MarcoAdm(adm, L("Bitácora"), parent), m_nav(nav)
{
    setObjectName(QStringLiteral("vistaAdmBitacora"));
    cabecera()->setSub(L("Todo lo que se hizo desde el admin y lo que pasó con los cobros."));
    cuerpo()->addWidget(tituloSeccion(L("Desde el admin"), this));
    m_admin = new TablaAdm({L("Cuándo"), L("Quién"), L("Qué"), L("DJ"), L("Detalle")}, {},
                           [this](int fila) { abrir("admin", "dj_id", fila); }, this);
    cuerpo()->addWidget(m_admin);
    cuerpo()->addWidget(tituloSeccion(L("Cobros (suspensiones, PayPal, Stripe)"), this));
    m_cobros = new TablaAdm({L("Cuándo"), L("Qué"), L("DJ"), L("Detalle")}, {},
                            [this](int fila) { abrir("cobros", "user_id", fila); }, this);
    cuerpo()->addWidget(m_cobros);
}

void VistaAdmBitacora::recargar()
{
    cargar();
}

QCoro::Task<> VistaAdmBitacora::cargar()
{
    QPointer<VistaAdmBitacora> yo(this);
    const std::optional<QJsonObject> r = co_await carga().cargar(QStringLiteral("bitacora"));
    if (!yo || !r)
        co_return;
    m_r = *r;
    pintar();
}

void VistaAdmBitacora::pintar()
{
    using adm::tx;
    TablaAdm::Filas admin;
    for (const QJsonObject& l : adm::filas(m_r.value(claveBitacora("admin")))) {
        admin << QStringList{adm::corta(l.value(claveBitacora("cuando"))), tx(l.value(claveBitacora("quien"))),
                             tx(l.value(claveBitacora("que"))), tx(l.value(claveBitacora("dj"))),
                             tx(l.value(claveBitacora("detalle")))};
    }
    m_admin->setFilas(admin);
    TablaAdm::Filas cobros;
    // Here "DJ" is the member the payment is about.
    for (const QJsonObject& l : adm::filas(m_r.value(claveBitacora("cobros")))) {
        cobros << QStringList{adm::corta(l.value(claveBitacora("cuando"))), tx(l.value(claveBitacora("que"))),
                              tx(l.value(claveBitacora("quien"))), tx(l.value(claveBitacora("detalle")))};
    }
    m_cobros->setFilas(cobros);
}

std::optional<qint64> VistaAdmBitacora::cuentaDe(const QJsonObject& linea, const QString& clave)
{
    const std::optional<qint64> id = adm::entero(linea.value(clave));
    if (!id || *id < 1)
        return std::nullopt;
    return id;
}

void VistaAdmBitacora::abrir(const char* lista, const char* clave, int fila)
{
    const QList<QJsonObject> lineas = adm::filas(m_r.value(claveBitacora(lista)));
    if (fila < 0 || fila >= lineas.size())
        return;
    if (const std::optional<qint64> id = cuentaDe(lineas.at(fila), claveBitacora(clave)))
        m_nav.setSeccion(Seccion::adminDJ(*id));
}
