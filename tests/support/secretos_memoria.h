#pragma once

#include "base/esperas.h"
#include "platform/secretos.h"

#include <QHash>
#include <QPair>

// A secret store held in memory, installed for the life of the object in place of the system's.
class SecretosMemoria final : public plataforma::Secretos
{
public:
    SecretosMemoria();
    ~SecretosMemoria() override;
    SecretosMemoria(const SecretosMemoria&) = delete;
    SecretosMemoria& operator=(const SecretosMemoria&) = delete;

    QCoro::Task<Lectura> leer(QString servicio, QString cuenta) override;
    QCoro::Task<bool> guardar(QString servicio, QString cuenta, QByteArray datos) override;
    QCoro::Task<bool> borrar(QString servicio, QString cuenta) override;

    // The next write fails and leaves the stored data as it was; later writes work again.
    void fallarProximaEscritura() { m_fallarEscritura = true; }
    // A store that cannot be reached (no secret service): reads get no answer, writes and deletes
    // fail, and nothing stored changes.
    void fijarInalcanzable(bool inalcanzable) { m_inalcanzable = inalcanzable; }
    // Reads wait (as a slow store's do) until soltarLecturas() answers them.
    void retenerLecturas() { m_retener = true; }
    void soltarLecturas();
    int lecturasRetenidas() const { return m_retenidas.cuantas(); }

    // What is stored, looked at directly (no failure applies).
    std::optional<QByteArray> dato(const QString& servicio, const QString& cuenta) const;
    void poner(const QString& servicio, const QString& cuenta, const QByteArray& datos);
    int cuantos() const { return static_cast<int>(m_items.size()); }

    // Calls received, failed ones included.
    int lecturas() const { return m_lecturas; }
    int escrituras() const { return m_escrituras; }
    int borrados() const { return m_borrados; }

private:
    QHash<QPair<QString, QString>, QByteArray> m_items;
    bool m_fallarEscritura = false;
    bool m_inalcanzable = false;
    bool m_retener = false;
    Esperas m_retenidas;
    int m_lecturas = 0;
    int m_escrituras = 0;
    int m_borrados = 0;
};
