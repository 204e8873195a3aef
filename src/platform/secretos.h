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
    // What a read found: the item, that there is none, or no answer (the store could not be reached
    // or did not answer within a bound).
    struct Lectura
    {
        enum class Estado { hallada, ausente, sinRespuesta };
        Estado estado = Estado::sinRespuesta;
        QByteArray datos;

        // The item's data; nothing when there is no item or no answer.
        std::optional<QByteArray> dato() const { return estado == Estado::hallada ? std::optional(datos) : std::nullopt; }
    };

    virtual ~Secretos() = default;

    virtual QCoro::Task<Lectura> leer(QString servicio, QString cuenta) = 0;
    // Replaces the item's data in one step: when the write fails the old data stays. True on success.
    virtual QCoro::Task<bool> guardar(QString servicio, QString cuenta, QByteArray datos) = 0;
    // Deletes the item; a missing item counts as success.
    virtual QCoro::Task<bool> borrar(QString servicio, QString cuenta) = 0;

    // The store in use: the system's, unless a test installed another.
    static Secretos& actual();
    static void instalar(Secretos* secretos);
};

} // namespace plataforma
