/*
 * Decides which address the business pane opens and which addresses it may keep. direccion() takes
 * the address in the settings first and otherwise asks the service for a pass, while esDelCRM()
 * judges navigations by their host. Both parse a setting with leerDireccion() and rely on base()
 * for the site's address, so they agree on it.
 */
#include "services/webs/crm.h"

#include "app/claves.h"
#include "app/cuenta.h"
#include "app/informacion.h"
#include "base/anotar.h"

namespace CRM {

QString base()
{
    return informacion::direccion(QStringLiteral("VRLNOrvalia"), QStringLiteral("https://orvalia.com"));
}

QString dominio()
{
    return QUrl(base()).host().toLower();
}

std::optional<QUrl> leerDireccion(const QString& texto)
{
    const QString limpio = texto.trimmed();
    if (limpio.isEmpty())
        return std::nullopt;
    // Text without a scheme, such as a bare host name, parses as relative and is refused.
    QUrl url(limpio, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    return url;
}

QCoro::Task<std::optional<QUrl>> direccion(Cuenta& cuenta, Preferencias& preferencias)
{
    // A developer's own address is shown as it stands: no pass, no substitution.
    if (auto propia = leerDireccion(preferencias.valor(claves::crmUrl)))
        co_return propia;

    const Cuenta::Resultado r = co_await cuenta.post(QStringLiteral("/vdj/orvalia-pase"), {});
    const QJsonValue valor = r.respuesta.value(QStringLiteral("url"));
    // The slash and path in the prefix keep out a host whose name only begins like the base's.
    const QString prefijo = base() + QStringLiteral("/crm/");
    if (r.estado != 200 || !valor.isString() || !valor.toString().startsWith(prefijo)) {
        // The pass opens the member's space: it never reaches the log.
        anotar(QStringLiteral("CRM: sin pase (código ") + QString::number(r.estado) + u')');
        co_return std::nullopt;
    }
    QString candidata = valor.toString();
    const QString otraBase = preferencias.valor(claves::crmBase);
    if (!otraBase.isEmpty())
        candidata.replace(base(), otraBase, Qt::CaseSensitive);
    QUrl url(candidata, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        co_return std::nullopt;
    co_return url;
}

bool esDelCRM(const QUrl& direccion, const Preferencias& preferencias)
{
    const QString host = direccion.host().toLower();
    const QString orvalia = dominio();
    // The dot matters: a name under the domain passes, one that merely ends in the same letters
    // does not. An address with no host matches none of the three tests.
    if (!host.isEmpty() && !orvalia.isEmpty() && (host == orvalia || host.endsWith(u'.' + orvalia)))
        return true;
    if (const auto otra = leerDireccion(preferencias.valor(claves::crmBase)); otra && !otra->host().isEmpty()
        && otra->host().toLower() == host)
        return true;
    return host == u"localhost" || host == u"127.0.0.1";
}

} // namespace CRM
