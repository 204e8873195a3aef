#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

namespace plataforma {

// The system's store of secrets (the Keychain on the Mac, the desktop's secret service here).
// One item is named by a service and an account.
class Secretos
{
public:
    virtual ~Secretos() = default;

    // The item's data; nothing when there is no item or the store cannot be reached (or did not answer
    // within a bound).
    virtual QCoro::Task<std::optional<QByteArray>> leer(QString servicio, QString cuenta) = 0;
    // Replaces the item's data in one step: when the write fails the old data stays. True on success.
    virtual QCoro::Task<bool> guardar(QString servicio, QString cuenta, QByteArray datos) = 0;
    // Deletes the item; a missing item counts as success.
    virtual QCoro::Task<bool> borrar(QString servicio, QString cuenta) = 0;

    // The store in use: the system's, unless a test installed another.
    static Secretos& actual();
    static void instalar(Secretos* secretos);
};

} // namespace plataforma
