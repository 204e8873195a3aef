#pragma once

#include "base/reloj.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>

// A list loaded for a key (the text typed and whatever else it depends on): a new key supersedes the
// load under way, and with a text typed it waits a short pause first so typing makes one load. The
// pause runs on the program's clock.
class CargaPorClave
{
public:
    CargaPorClave(QObject* dueno, int pausaMs, std::function<void()> cargar)
        : m_dueno(dueno), m_pausa(pausaMs), m_cargar(std::move(cargar))
    {
    }

    // Starts a load when `clave` differs from the last one: after the pause while `conPausa`, else at once.
    void cambiar(const QString& clave, bool conPausa)
    {
        if (clave == m_clave)
            return;
        m_clave = clave;
        ++m_generacion;
        m_esperando = conPausa;
        if (conPausa)
            pausa(m_dueno, this, m_generacion);
        else
            m_cargar();
    }
    // The load started now; a load whose number is no longer current drops its result.
    quint64 generacion() const { return m_generacion; }
    bool vigente(quint64 generacion) const { return generacion == m_generacion; }
    bool esperando() const { return m_esperando; }

private:
    // Loads once the pause has passed, unless the key changed meanwhile (a later key waits a pause of
    // its own) or the owner, and with it this object, has gone.
    static QCoro::Task<> pausa(QPointer<QObject> dueno, CargaPorClave* carga, quint64 generacion)
    {
        const bool cumplida = co_await Reloj::actual().esperar(carga->m_pausa);
        if (!cumplida || !dueno || !carga->vigente(generacion))
            co_return;
        carga->m_esperando = false;
        carga->m_cargar();
    }

    QPointer<QObject> m_dueno;
    std::chrono::milliseconds m_pausa;
    std::function<void()> m_cargar;
    QString m_clave;
    quint64 m_generacion = 0;
    bool m_esperando = false;
};
