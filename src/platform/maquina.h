#pragma once

#include <QString>

namespace plataforma {

// This computer's identifier for this program, as a UUID text ("xxxxxxxx-xxxx-4xxx-..."); empty when
// the system has none. On Linux it plays the role of the Mac's platform UUID: stable for the
// installation, the same for every user. It is derived from the systemd machine id as that id's own
// documentation asks of anything sent over a network: an application-specific keyed hash
// (HMAC-SHA256 keyed by the machine id over this program's id, as sd_id128_get_machine_app_specific
// and "systemd-id128 --app-specific" do), never the raw id.
QString uuidMaquina();

// The derivation alone, for a machine id of 32 hex digits; empty for anything else.
QString idDeAplicacion(const QString& idMaquina);

// This program's application id for the derivation.
inline constexpr char kIdAplicacion[] = "6f1d2c3a8b4e4f07a5c9d21e3b7a9c4d";

} // namespace plataforma
