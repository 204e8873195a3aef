#pragma once

#include <QString>

namespace plataforma {

// This computer's own identifier as a UUID text ("xxxxxxxx-xxxx-..."), in the case the system gives
// it; empty when the system has none. On Linux it is the systemd machine id, which plays the role of
// the Mac's platform UUID: stable for the installation, the same for every user.
QString uuidMaquina();

} // namespace plataforma
