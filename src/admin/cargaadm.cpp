/*
 * Loads a staff page through Admin::pedir() under a number taken before the wait. When the reply
 * comes, only the load that still holds the newest number goes on to lower the loading flag, set
 * the failure line and hand over the page.
 */
#include "admin/cargaadm.h"

#include "admin/admin.h"
#include "app/idioma.h"
#include "base/asignar.h"

#include <QPointer>

CargaAdm::CargaAdm(Admin& adm, QObject* parent) : QObject(parent), m_adm(adm) {}

QString CargaAdm::textoFallo(int estado)
{
    if (estado == 0)
        return L("Sin conexión con el servicio.");
    return L("No se pudo actualizar (error %lld).", qint64(estado));
}

QCoro::Task<std::optional<QJsonObject>> CargaAdm::cargar(QString ruta, Campos campos)
{
    const quint64 esta = ++m_ultima;
    setCargando(true);
    QPointer<CargaAdm> yo(this);
    // The staff model lives for the whole run.
    const Cuenta::Resultado r = co_await m_adm.pedir(std::move(ruta), std::move(campos));
    // An overtaken load leaves the flag alone, since lowering it falls to the newer one. `yo` is
    // tested first because m_ultima goes with the object.
    if (!yo || esta != m_ultima)
        co_return std::nullopt;
    setCargando(false);
    if (r.estado < 200 || r.estado >= 300) {
        setFallo(textoFallo(r.estado));
        co_return std::nullopt;
    }
    // A body that does not read is a failed load, not an empty page (a 204 brings none).
    if (!r.legible && r.estado != 204) {
        setFallo(L("La respuesta del servicio no se pudo leer."));
        co_return std::nullopt;
    }
    setFallo(QString());
    co_return r.respuesta;
}

void CargaAdm::setCargando(bool v)
{
    if (asignar(m_cargando, v))
        Q_EMIT cargandoChanged();
}

void CargaAdm::setFallo(const QString& v)
{
    if (asignar(m_fallo, v))
        Q_EMIT falloChanged();
}
