// What the DJ does to the night: the page opened or closed, requests put in a state or moved in the
// queue, ATH tips confirmed, the list cleared, tonight's karaoke list forced, the settings saved and
// the page's address copied. Each sends one form to the service and applies the state it answers.
#include "peticiones.h"

#include "app/avisos.h"
#include "app/cuenta.h"
#include "app/idioma.h"
#include "app/servicio.h"
#include "base/json.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

#include <algorithm>

namespace {

QString rutaAccion(QLatin1String accion)
{
    return QStringLiteral("/app/peticiones/") + accion;
}

QString unoCeroAccion(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

// Built outside the coroutines: GCC 12 mishandles string literals in braced lists inside one.
Campos campoAccion(const QString& nombre, const QString& valor)
{
    return {{nombre, valor}};
}

Campos dosCamposAccion(const QString& n1, const QString& v1, const QString& n2, const QString& v2)
{
    return {{n1, v1}, {n2, v2}};
}

QString idsAccion(const QList<Peticion>& lista)
{
    QStringList ids;
    ids.reserve(lista.size());
    for (const Peticion& p : lista)
        ids.append(p.id);
    return ids.join(QLatin1Char(','));
}

// The service's own words when it sent some.
std::optional<QString> mensajeAccion(const QJsonObject& respuesta)
{
    return json::texto(respuesta.value(QLatin1String("message")));
}

} // namespace

// --- Page -----------------------------------------------------------------------------------------

void Peticiones::abrir(bool abrir)
{
    poner(m_cambiando, true, &Peticiones::cambiandoChanged);
    poner(m_error, std::optional<QString>(), &Peticiones::errorChanged);
    mandarAbrir(abrir, campoAccion(QStringLiteral("abierto"), unoCeroAccion(abrir)));
}

QCoro::Task<> Peticiones::mandarAbrir(bool abrir, Campos campos)
{
    const quint64 numero = numerar();
    QPointer<Peticiones> yo(this);
    const Cuenta::Resultado r = co_await m_cuenta.post(rutaAccion(QLatin1String("abrir")), std::move(campos));
    if (!yo)
        co_return;
    yo->poner(yo->m_cambiando, false, &Peticiones::cambiandoChanged);
    if (r.estado == 200) {
        yo->aplicar(r.respuesta, numero);
        yo->m_avisos.setNota(abrir ? L("Peticiones abiertas: el público ya puede pedir.") : L("Peticiones cerradas."));
        co_return;
    }
    const qint64 codigo = r.estado;
    QString texto;
    if (const auto m = mensajeAccion(r.respuesta))
        texto = *m;
    else
        texto = abrir ? L("No se pudo abrir (código %lld).", codigo) : L("No se pudo cerrar (código %lld).", codigo);
    yo->poner(yo->m_error, std::optional<QString>(texto), &Peticiones::errorChanged);
}

// --- Requests -------------------------------------------------------------------------------------

void Peticiones::marcar(const Peticion& p, const QString& estado)
{
    marcar(QList<Peticion>{p}, estado);
}

void Peticiones::marcar(const QList<Peticion>& peticiones, const QString& estado)
{
    if (peticiones.isEmpty())
        return;
    bool cambio = false;
    for (const Peticion& p : peticiones) {
        const auto it = std::find_if(m_lista.begin(), m_lista.end(), [&](const Peticion& q) { return q.id == p.id; });
        if (it == m_lista.end())
            continue;
        if (it->estado != estado) {
            it->estado = estado;
            cambio = true;
        }
        // Queued for the first time: after the last place given tonight, whatever its state.
        if (estado == QLatin1String("en_cola") && it->orden == 0) {
            qint64 ultimo = 0;
            for (const Peticion& q : m_lista)
                ultimo = std::max(ultimo, q.orden);
            it->orden = ultimo + 1;
            cambio = true;
        }
    }
    if (cambio)
        Q_EMIT listaChanged();
    // Requests gone from the list still go: the service may know them.
    mandar(rutaAccion(QLatin1String("marcar")),
           dosCamposAccion(QStringLiteral("ids"), idsAccion(peticiones), QStringLiteral("estado"), estado));
}

void Peticiones::mover(const Peticion& p, int paso)
{
    QList<Peticion> fila = cola();
    const auto it = std::find_if(fila.begin(), fila.end(), [&](const Peticion& q) { return q.id == p.id; });
    if (it == fila.end())
        return;
    const qsizetype desde = it - fila.begin();
    const qsizetype hacia = desde + paso;
    if (hacia < 0 || hacia >= fila.size())
        return;
    fila.swapItemsAt(desde, hacia);
    // The whole queue numbered again from 1: no gaps, songs and karaoke together.
    for (qsizetype k = 0; k < fila.size(); ++k) {
        for (Peticion& q : m_lista) {
            if (q.id == fila.at(k).id) {
                q.orden = k + 1;
                break;
            }
        }
    }
    Q_EMIT listaChanged();
    mandar(rutaAccion(QLatin1String("ordenar")), campoAccion(QStringLiteral("ids"), idsAccion(fila)));
}

void Peticiones::limpiar(bool todo)
{
    // Exactly one field: the service tells the two by which one came.
    mandar(rutaAccion(QLatin1String("limpiar")), todo ? campoAccion(QStringLiteral("todo"), QStringLiteral("1"))
                                                      : campoAccion(QStringLiteral("v"), QStringLiteral("1")));
}

void Peticiones::forzar(const QString& modo)
{
    mandar(rutaAccion(QLatin1String("forzar")), campoAccion(QStringLiteral("modo"), modo));
}

QCoro::Task<> Peticiones::mandar(QString ruta, Campos campos)
{
    const quint64 numero = numerar();
    QPointer<Peticiones> yo(this);
    const Cuenta::Resultado r = co_await m_cuenta.post(std::move(ruta), std::move(campos));
    if (!yo)
        co_return;
    if (r.estado == 200) {
        yo->aplicar(r.respuesta, numero);
        co_return;
    }
    // With the page closed no poll would come to undo the local change: a failure would look done.
    const auto m = mensajeAccion(r.respuesta);
    yo->m_avisos.setAviso(m ? *m : L("No se pudo (código %lld).", static_cast<qint64>(r.estado)));
    yo->revisar();
}

// --- Tips -----------------------------------------------------------------------------------------

void Peticiones::verificarATH(const QString& id, bool ok)
{
    for (Propina& t : m_propinas) {
        if (t.id == id) {
            t.estado = ok ? QStringLiteral("verificada") : QStringLiteral("rechazada");
            Q_EMIT propinasChanged();
            break;
        }
    }
    bool cambio = false;
    for (Peticion& p : m_lista) {
        const qsizetype quitadas = p.ath.removeIf([&](const ATHPendiente& a) { return a.id == id; });
        cambio = cambio || quitadas > 0;
    }
    if (cambio)
        Q_EMIT listaChanged();
    mandarATH(ok, dosCamposAccion(QStringLiteral("id"), id, QStringLiteral("ok"), unoCeroAccion(ok)));
}

QCoro::Task<> Peticiones::mandarATH(bool ok, Campos campos)
{
    const quint64 numero = numerar();
    QPointer<Peticiones> yo(this);
    const Cuenta::Resultado r =
        co_await m_cuenta.post(rutaAccion(QLatin1String("propina/verificar")), std::move(campos));
    if (!yo)
        co_return;
    if (r.estado == 200) {
        yo->aplicar(r.respuesta, numero);
        yo->m_avisos.setNota(ok ? L("💸 Propina de ATH verificada: ya cuenta.")
                                : L("Propina de ATH descartada: la petición sigue normal."));
        co_return;
    }
    // Only a state: an error's body applied would empty the page and stop the polling.
    yo->aplicar(r.respuesta, numero);
    const auto m = mensajeAccion(r.respuesta);
    yo->m_avisos.setAviso(m ? *m : L("No se pudo (código %lld).", static_cast<qint64>(r.estado)));
}

// --- Settings -------------------------------------------------------------------------------------

QCoro::Task<QStringList> Peticiones::guardarConfig(ConfigPeticiones c)
{
    const QString texto = c.json();
    // An amount JSON cannot carry: sending "{}" would save nothing the DJ typed.
    if (texto == QLatin1String("{}"))
        co_return QStringList(L("No se pudo preparar."));
    const quint64 numero = numerar();
    QPointer<Peticiones> yo(this);
    const Cuenta::Resultado r =
        co_await m_cuenta.post(rutaAccion(QLatin1String("config")), campoAccion(QStringLiteral("config"), texto));
    if (!yo)
        co_return QStringList();
    if (r.estado != 200) {
        if (const auto m = mensajeAccion(r.respuesta))
            co_return QStringList(*m);
        co_return QStringList(L("No se pudo guardar (código %lld).", static_cast<qint64>(r.estado)));
    }
    yo->aplicar(r.respuesta, numero);
    yo->poner(yo->m_erroresConfig, json::textos(r.respuesta.value(QLatin1String("errores"))),
              &Peticiones::erroresConfigChanged);
    // A copy: QCoro moves from what co_return names, and the member must stay.
    co_return QStringList(yo->m_erroresConfig);
}

void Peticiones::copiarDireccion()
{
    QClipboard* portapapeles = QGuiApplication::clipboard();
    portapapeles->clear();
    portapapeles->setText(m_url);
    m_avisos.setNota(L("Dirección copiada: %@", m_corta));
}

// --- Karaoke on the public page -------------------------------------------------------------------

void Peticiones::sincronizarKaraoke(bool activo)
{
    if (!m_cuenta.dentro() || m_config.karaoke == activo)
        return;
    ConfigPeticiones c = m_config;
    c.karaoke = activo;
    poner(m_config, c, &Peticiones::configChanged);
    // Switching karaoke off opens the page to songs again.
    const QString json = activo ? QStringLiteral("{\"karaoke\":1}") : QStringLiteral("{\"karaoke\":0,\"musica\":1}");
    mandarKaraoke(activo, campoAccion(QStringLiteral("config"), json));
}

QCoro::Task<> Peticiones::mandarKaraoke(bool activo, Campos campos)
{
    const quint64 numero = numerar();
    QPointer<Peticiones> yo(this);
    const Cuenta::Resultado r = co_await m_cuenta.post(rutaAccion(QLatin1String("config")), std::move(campos));
    if (!yo || r.estado != 200)
        co_return;
    yo->aplicar(r.respuesta, numero);
    yo->m_avisos.setNota(activo ? L("🎤 Karaoke abierto en la página del público.")
                                : L("Karaoke apagado: la página del público ahora solo pide música."));
}
