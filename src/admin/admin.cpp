#include "admin/admin.h"

#include "admin/ayudasadm.h"
#include "app/accesoadmin.h"
#include "app/estadovecinos.h"
#include "base/asignar.h"
#include "base/programa.h"
#include "base/reloj.h"

#include <QPointer>

Admin& Admin::shared()
{
    return Programa::de<Admin>();
}

Admin::Admin(Cuenta& cuenta, AccesoAdmin& acceso, EstadoVecinos& estado, QObject* parent)
    : QObject(parent), m_cuenta(cuenta), m_acceso(acceso), m_estado(estado)
{
    connect(&m_cuenta, &Cuenta::dentroChanged, this, &Admin::alCambiarSesion);
    // Nobody is staff until the service says so.
    m_acceso.setEsAdmin(false);
    m_estado.setAdminImpago(0);
    m_estado.setAdminPendientes(0);
}

void Admin::setFiltro(const QString& filtro)
{
    m_filtro = filtro;
}

void Admin::alCambiarSesion()
{
    ++m_sesion;
    // Whoever signs in now is not staff until the service says so; nothing of the last member's
    // console stays.
    setEsAdmin(false);
}

bool Admin::afirma(const Cuenta::Resultado& r)
{
    if (r.estado != 200)
        return false;
    const QJsonValue v = r.respuesta.value(QLatin1String("admin"));
    if (v.isBool())
        return v.toBool();
    return v.isDouble() && v.toDouble() == 1.0;
}

QCoro::Task<> Admin::comprobar()
{
    const quint64 sesion = m_sesion;
    ++m_comprobando;
    // The program context may end while the question is out (a test's, at its end).
    QPointer<Admin> yo(this);
    const Cuenta::Resultado r = co_await m_cuenta.post(camino(QStringLiteral("soy")), {});
    // Ended unanswered as the program quits: the flag stays as it was.
    if (!yo || r.anulada)
        co_return;
    --m_comprobando;
    if (sesion != m_sesion)
        co_return;
    setEsAdmin(afirma(r));
    if (m_esAdmin)
        vigilar();
}

void Admin::vigilar()
{
    if (!m_esAdmin || m_vigilando)
        return;
    m_vigilando = true;
    bucle(m_vuelta);
}

void Admin::parar()
{
    ++m_vuelta;
    m_vigilando = false;
}

QCoro::Task<> Admin::bucle(quint64 vuelta)
{
    QPointer<Admin> yo(this);
    for (int n = 0;; ++n) {
        if (vuelta != m_vuelta)
            co_return;
        if (!m_esAdmin) {
            parar();
            co_return;
        }
        if (n % kCadaResumen == 0) {
            const Cuenta::Resultado r = co_await pedir(QStringLiteral("resumen"));
            if (!yo || vuelta != m_vuelta)
                co_return;
            // A badge moves only on a figure that reads: a failed poll changes nothing.
            if (r.estado >= 200 && r.estado < 300) {
                if (const auto p = adm::entero(r.respuesta.value(QLatin1String("comentarios_sin_atender"))))
                    setPendientes(*p);
                const QJsonObject reales = adm::objeto(r.respuesta.value(QLatin1String("reales")));
                if (const auto i = adm::entero(reales.value(QLatin1String("impago"))))
                    setImpago(*i);
            }
        }
        // Called off: the program is ending and this object with it.
        if (!co_await Reloj::actual().esperar(kMinuto))
            co_return;
        if (!yo || vuelta != m_vuelta)
            co_return;
        ++m_tic;
        Q_EMIT ticChanged();
    }
}

QCoro::Task<Cuenta::Resultado> Admin::pedir(QString ruta, Campos campos)
{
    if (!m_esAdmin)
        co_return Cuenta::Resultado{403, {}, false};
    const quint64 sesion = m_sesion;
    QPointer<Admin> yo(this);
    Cuenta::Resultado r = co_await m_cuenta.post(camino(ruta), std::move(campos));
    if (!yo || sesion != m_sesion)
        co_return Cuenta::Resultado{401, {}, false};
    // The service refused a staff request: the console stays open only if it still says yes.
    if ((r.estado == 401 || r.estado == 403) && !r.delFreno && m_comprobando == 0 && m_esAdmin)
        comprobar();
    co_return r;
}

void Admin::ponerInsignias(qint64 impago, qint64 pendientes)
{
    if (!m_esAdmin)
        return;
    setImpago(impago);
    setPendientes(pendientes);
}

void Admin::ponerPendientes(qint64 pendientes)
{
    if (!m_esAdmin)
        return;
    setPendientes(pendientes);
}

void Admin::setEsAdmin(bool v)
{
    if (!v) {
        parar();
        m_filtro.clear();
        setImpago(0);
        setPendientes(0);
    }
    if (asignar(m_esAdmin, v))
        Q_EMIT esAdminChanged();
    m_acceso.setEsAdmin(v);
}

void Admin::setPendientes(qint64 v)
{
    if (asignar(m_pendientes, v))
        Q_EMIT pendientesChanged();
    m_estado.setAdminPendientes(v);
}

void Admin::setImpago(qint64 v)
{
    if (asignar(m_impago, v))
        Q_EMIT impagoChanged();
    m_estado.setAdminImpago(v);
}
