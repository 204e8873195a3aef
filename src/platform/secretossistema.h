#pragma once

#include "secretos.h"

#include <chrono>

namespace plataforma {

// The desktop's secret service, reached through QtKeychain (libsecret). There is never a fallback to
// a plain file: without a reachable service every call fails, and the program simply keeps no
// session between runs.
class SecretosSistema final : public Secretos
{
public:
    // How long a read (made once at start-up, while the first window waits) and a write or delete may take
    // before they count as failed. A store that asks the user to unlock it needs a while to answer;
    // the bounds only make sure the caller is never held for good.
    explicit SecretosSistema(std::chrono::milliseconds limiteLectura = std::chrono::seconds(10),
                             std::chrono::milliseconds limiteEscritura = std::chrono::seconds(60));

    QCoro::Task<Lectura> leer(QString servicio, QString cuenta) override;
    QCoro::Task<bool> guardar(QString servicio, QString cuenta, QByteArray datos) override;
    QCoro::Task<bool> borrar(QString servicio, QString cuenta) override;

private:
    std::chrono::milliseconds m_limiteLectura;
    std::chrono::milliseconds m_limiteEscritura;
};

} // namespace plataforma
