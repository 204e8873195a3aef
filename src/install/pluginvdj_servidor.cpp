// The newest package of each plugin, from the service's three lists of them.
#include "install/pluginvdj.h"

#include "app/red.h"
#include "app/servicio.h"
#include "base/json.h"
#include "base/reloj.h"
#include "install/actualizador.h"

#include <QPointer>
#include <QRegularExpression>

using namespace std::chrono_literals;

namespace {

constexpr auto kEntreConsultas = 1800s;
constexpr int kTiempoLimiteMs = 10'000;

// The host exactly as the address writes it: a host the service does not own, even one differing
// only in letter case, is never the service's.
QString hostEscrito(const QString& direccion)
{
    const qsizetype esquema = direccion.indexOf(QStringLiteral("://"));
    if (esquema < 0)
        return QString();
    QString autoridad = direccion.mid(esquema + 3);
    for (qsizetype i = 0; i < autoridad.size(); ++i) {
        const QChar c = autoridad.at(i);
        if (c == u'/' || c == u'?' || c == u'#') {
            autoridad.truncate(i);
            break;
        }
    }
    autoridad = autoridad.mid(autoridad.lastIndexOf(u'@') + 1);
    if (autoridad.startsWith(u'[')) {
        const qsizetype cierre = autoridad.indexOf(u']');
        return cierre < 0 ? QString() : autoridad.mid(1, cierre - 1);
    }
    const qsizetype puerto = autoridad.indexOf(u':');
    return puerto < 0 ? autoridad : autoridad.left(puerto);
}

} // namespace

std::optional<QString> PluginVDJ::versionDelNombre(const QString& nombre)
{
    static const QRegularExpression patron(QStringLiteral("(\\d+\\.\\d+(\\.\\d+)*)\\.pkg$"));
    const QRegularExpressionMatch m = patron.match(nombre);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(0).chopped(4);
}

QCoro::Task<std::optional<QJsonObject>> PluginVDJ::json(QString direccion)
{
    const QUrl url(direccion, QUrl::StrictMode);
    if (!url.isValid() || sinRedSimulada())
        co_return std::nullopt;
    // Outside the service client: no session, no turns, no brake; the service's size cap, and a
    // large body read off the window's thread.
    const Respuesta r = co_await pedirSinTurno(url, kTiempoLimiteMs);
    if (r.estado != 200)
        co_return std::nullopt;
    std::optional<QJsonObject> objeto = co_await objetoAparte(r.cuerpo);
    co_return objeto;
}

PluginVDJ::Paquete PluginVDJ::masNueva(const Paquete& piso, const QString& clave,
                                       const std::optional<QJsonObject>& descargas,
                                       const std::optional<QJsonObject>& manifiesto,
                                       const std::optional<QJsonObject>& version, QStringList& ofertas)
{
    Paquete mejor = piso;
    if (descargas) {
        const QJsonObject mac = descargas->value(clave).toObject().value(QStringLiteral("mac")).toObject();
        considerar(mejor, ofertas, json::texto(mac, QStringLiteral("ver")), json::texto(mac, QStringLiteral("url")),
                   QStringLiteral("/vdj/descargas"));
    }
    if (manifiesto) {
        const QJsonObject plugins = manifiesto->value(QStringLiteral("plugins")).toObject();
        considerar(mejor, ofertas, json::texto(plugins, clave + QStringLiteral("_ver")), json::texto(plugins, clave),
                   QStringLiteral("app-mac.json"));
    }
    if (version) {
        std::optional<QString> direccion = json::texto(*version, QStringLiteral("url_mac"));
        if (!direccion)
            direccion = json::texto(*version, QStringLiteral("url"));
        considerar(mejor, ofertas, json::texto(*version, QStringLiteral("version")), direccion,
                   QStringLiteral("/vdj/version"));
    }
    return mejor;
}

void PluginVDJ::considerar(Paquete& mejor, QStringList& ofertas, const std::optional<QString>& version,
                           const std::optional<QString>& direccion, const QString& fuente)
{
    if (!direccion)
        return;
    const QUrl url(*direccion, QUrl::StrictMode);
    if (!url.isValid())
        return;
    // Only packages on the service's own host, and only installer packages.
    const QString host = hostEscrito(*direccion);
    if (host.isEmpty() || url.host().isEmpty() || host != dominioServicio())
        return;
    const QString archivo = url.fileName();
    const qsizetype punto = archivo.lastIndexOf(u'.');
    if (punto <= 0 || archivo.mid(punto + 1) != QStringLiteral("pkg"))
        return;
    // The file name's version wins over the one declared beside it.
    std::optional<QString> v = versionDelNombre(archivo);
    if (!v)
        v = version;
    if (!v)
        return;
    ofertas << fuente + u' ' + *v;
    // Strictly newer only: of equal versions the earliest source (or the build's own) stays.
    if (mayor(*v, mejor.version))
        mejor = {*v, url};
}

QCoro::Task<> PluginVDJ::consultarServidor()
{
    const auto ahora = Reloj::actual().monotono();
    if (m_consultado && ahora - *m_consultado < kEntreConsultas)
        co_return;
    // Counted before asking, so a query that fails also waits its turn.
    m_consultado = ahora;

    QPointer<PluginVDJ> yo(this);
    const Paquete piso = respaldo(m_cual);
    QStringList ofertas;
    const QString t = QStringLiteral("?t=") + QString::number(Reloj::actual().ahora().toSecsSinceEpoch());
    const QString clave = crudo(m_cual);

    // The manager may be gone by the time a list answers: nothing is touched then.
    const std::optional<QJsonObject> descargas = co_await json(descargasServidor() + t);
    if (!yo)
        co_return;
    const std::optional<QJsonObject> manifiesto = co_await json(Actualizador::manifiesto().toString() + t);
    if (!yo)
        co_return;
    std::optional<QJsonObject> version;
    if (!esZenobra()) {
        std::optional<QJsonObject> leida = co_await json(versionServidor() + t);
        if (!yo)
            co_return;
        version = std::move(leida);
    }
    const Paquete mejor = masNueva(piso, clave, descargas, manifiesto, version, ofertas);

    anotar(QStringLiteral("servidor: ") + (ofertas.isEmpty() ? QStringLiteral("sin respuesta") : ofertas.join(QStringLiteral(", ")))
           + QStringLiteral(" → la más nueva ") + mejor.version + QStringLiteral(" (piso ") + piso.version + u')');
    setUltima(mejor);
}
