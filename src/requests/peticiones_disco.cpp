// The list of the DJ's own karaokes, uploaded for the public request page when the page is open and
// offers karaoke, at most every kDisco (at once after a library refresh that changed the index) and
// only when its signature differs from the one the service holds.
#include "peticiones.h"

#include "app/cuenta.h"
#include "app/servicio.h"
#include "base/enfondo.h"
#include "base/json.h"
#include "base/prioridadociosa.h"
#include "base/reloj.h"
#include "requests/discokaraoke.h"
#include "vdj/library/mivirtualdj.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

namespace {

Campos camposDisco(const QString& lista, const QString& firma)
{
    return {{QStringLiteral("lista"), lista}, {QStringLiteral("firma"), firma}};
}

// Reading, writing, signing and compressing a large library stay off the main thread, yielding to
// the program. Started outside the coroutine: GCC 12 destroys a lambda made inside a co_await twice.
QFuture<std::optional<discokaraoke::Preparado>> prepararEnFondo(const std::optional<QString>& servidor)
{
    return QtConcurrent::run(&enFondo(), [servidor] {
        return conPrioridadOciosa([&] { return discokaraoke::preparar(servidor); });
    });
}

} // namespace

void Peticiones::unirBiblioteca(MiVirtualDJ& biblioteca)
{
    m_biblioteca = &biblioteca;
    connect(&biblioteca, &MiVirtualDJ::sincronizarDisco, this, &Peticiones::sincronizarDisco);
}

void Peticiones::sincronizarDisco(bool forzar)
{
    if (!m_abierto || !m_config.karaoke || m_discoSubiendo || !m_discoServidor || !m_biblioteca)
        return;
    const auto ahora = Reloj::actual().monotono();
    if (!forzar && m_discoRevisado && ahora - *m_discoRevisado <= std::chrono::nanoseconds(kDisco))
        return;
    // Its refresh calls again when it fills the index.
    if (!MiVirtualDJ::activo()) {
        m_biblioteca->alAbrir();
        return;
    }
    if (m_biblioteca->trabajo())
        return;
    m_discoRevisado = ahora;
    m_discoSubiendo = true;
    subirDisco(m_discoServidor);
}

QCoro::Task<> Peticiones::subirDisco(std::optional<QString> servidor)
{
    const quint64 sesion = m_sesionDisco;
    QPointer<Peticiones> yo(this);
    QFuture<std::optional<discokaraoke::Preparado>> futuro = prepararEnFondo(servidor);
    const std::optional<discokaraoke::Preparado> d = co_await futuro;
    if (!yo)
        co_return;
    if (!d || d->igual || yo->m_sesionDisco != sesion) {
        yo->m_discoSubiendo = false;
        co_return;
    }
    const Cuenta::Resultado r =
        co_await yo->m_cuenta.post(QStringLiteral("/app/peticiones/disco"), camposDisco(d->lista, d->firma));
    MiVirtualDJ::bitacora(QStringLiteral("karaokes del disco → servidor: %1 · %2 KB · HTTP %3")
                              .arg(d->pares)
                              .arg(d->bytes / 1024)
                              .arg(r.estado));
    if (!yo)
        co_return;
    yo->m_discoSubiendo = false;
    if (r.estado != 200 || yo->m_sesionDisco != sesion)
        co_return;
    yo->m_discoServidor = json::texto(r.respuesta.value(QLatin1String("disco_firma"))).value_or(d->firma);
    yo->poner(yo->m_discoN, entero(r.respuesta.value(QLatin1String("disco_n"))).value_or(d->pares),
              &Peticiones::discoNChanged);
}
