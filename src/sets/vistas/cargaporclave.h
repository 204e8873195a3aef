#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// A list loaded for a key (the text typed and whatever else it depends on): a new key supersedes the
// load under way, and with a text typed it waits a short pause first so typing makes one load.
class CargaPorClave
{
public:
    CargaPorClave(QObject* dueno, int pausaMs, std::function<void()> cargar) : m_cargar(std::move(cargar))
    {
        m_espera.setSingleShot(true);
        m_espera.setInterval(pausaMs);
        QObject::connect(&m_espera, &QTimer::timeout, dueno, [this] { m_cargar(); });
    }

    // Starts a load when `clave` differs from the last one: after the pause while `conPausa`, else at once.
    void cambiar(const QString& clave, bool conPausa)
    {
        if (clave == m_clave)
            return;
        m_clave = clave;
        ++m_generacion;
        m_espera.stop();
        if (conPausa)
            m_espera.start();
        else
            m_cargar();
    }
    // The load started now; a load whose number is no longer current drops its result.
    quint64 generacion() const { return m_generacion; }
    bool vigente(quint64 generacion) const { return generacion == m_generacion; }
    bool esperando() const { return m_espera.isActive(); }

private:
    std::function<void()> m_cargar;
    QString m_clave;
    quint64 m_generacion = 0;
    QTimer m_espera;
};
