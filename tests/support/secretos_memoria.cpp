/*
 * Answers the program's secret reads, writes and deletes from a hash keyed by service and account.
 * Each call is counted on entry and then meets the failure switches before it reaches the hash,
 * while dato() and poner() go straight to it.
 */
#include "secretos_memoria.h"

SecretosMemoria::SecretosMemoria()
{
    plataforma::Secretos::instalar(this);
}

SecretosMemoria::~SecretosMemoria()
{
    plataforma::Secretos::instalar(nullptr);
}

QCoro::Task<plataforma::Secretos::Lectura> SecretosMemoria::leer(QString servicio, QString cuenta)
{
    // Answers at once, unless the test holds reads: the reader goes on without waiting.
    ++m_lecturas;
    if (m_retener)
        co_await m_retenidas;
    // Checked after the wait, as is the data, so a held read answers with the state at its
    // release.
    if (m_inalcanzable)
        co_return Lectura{};
    const auto d = dato(servicio, cuenta);
    co_return d ? Lectura{Lectura::Estado::hallada, *d} : Lectura{Lectura::Estado::ausente, {}};
}

void SecretosMemoria::soltarLecturas()
{
    // Cleared before waking, so a reader that reads again is not held a second time.
    m_retener = false;
    m_retenidas.despertar();
}

QCoro::Task<bool> SecretosMemoria::guardar(QString servicio, QString cuenta, QByteArray datos)
{
    ++m_escrituras;
    if (m_inalcanzable)
        co_return false;
    // An unreachable store returns earlier, leaving this single failure pending for the next write
    // that gets here.
    if (m_fallarEscritura) {
        m_fallarEscritura = false;
        co_return false;
    }
    m_items.insert({servicio, cuenta}, datos);
    co_return true;
}

QCoro::Task<bool> SecretosMemoria::borrar(QString servicio, QString cuenta)
{
    ++m_borrados;
    if (m_inalcanzable)
        co_return false;
    m_items.remove({servicio, cuenta});
    co_return true;
}

std::optional<QByteArray> SecretosMemoria::dato(const QString& servicio, const QString& cuenta) const
{
    const auto it = m_items.constFind({servicio, cuenta});
    if (it == m_items.cend())
        return std::nullopt;
    return *it;
}

void SecretosMemoria::poner(const QString& servicio, const QString& cuenta, const QByteArray& datos)
{
    m_items.insert({servicio, cuenta}, datos);
}
