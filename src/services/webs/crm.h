#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <optional>

class Cuenta;
class Preferencias;

// The member's business space in Orvalia, an outside event-management site: which address the pane
// shows and which addresses belong to it. No state of its own.
namespace CRM {

// Orvalia's base address (scheme and host, no trailing slash), from the embedded information.
QString base();
// Orvalia's domain: the host of base(), in lower case.
QString dominio();

// The pane's address: the "crm.url" override when it is a whole address, otherwise the pass the
// service issues for the member (below base() + "/crm/", with "crm.base" standing for base()).
// Nothing when there is no pass; that is logged with the status, never with the pass.
QCoro::Task<std::optional<QUrl>> direccion(Cuenta& cuenta, Preferencias& preferencias);

// Whether an address belongs to the pane: Orvalia or a name under it, the "crm.base" host, or this
// machine.
bool esDelCRM(const QUrl& direccion, const Preferencias& preferencias);

// A setting's text as an address with a scheme; nothing when blank or unreadable.
std::optional<QUrl> leerDireccion(const QString& texto);

} // namespace CRM
