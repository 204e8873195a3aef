#pragma once

#include "base/esperas.h"
#include "home/cola.h"
#include "support/retenida.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

#ifndef Q_MOC_RUN
// What the house play queue asks of the catalogue, the downloads and VirtualDJ's queue, answered from
// the test's tables: canned resolutions by item title (a title not in the table is not found), held
// until the test answers while `retener` is set, and every download and send recorded. Searches still
// waiting when it goes (held, or answered but not yet resumed) are resumed as it goes, answered "not
// found" without touching it, so their frames end; the queue must go first.
class ResolucionesFalsas final : public Cola::Vecinos
{
public:
    struct Pendiente : Retenida
    {
        QString titulo;
    };
    struct Envio
    {
        QList<Tema> temas;
        QString nombre;
        int sinEncontrar = 0;
    };

    QCoro::Task<std::optional<Tema>> resolver(TopItem item) override
    {
        pedidas.append(item.titulo);
        if (retener) {
            auto p = std::make_shared<Pendiente>();
            p->titulo = item.titulo;
            m_pendientes.push_back(p);
            Pendiente* pendiente = p.get();
            co_await aparcarSalvo([pendiente] { return pendiente->respondida; },
                                  [pendiente](std::coroutine_handle<> mango) { pendiente->espera = mango; });
            // `p` lives in this frame, so it is still there when the fake is not.
            if (pendiente->ida)
                co_return std::nullopt;
        }
        const auto it = temas.constFind(item.titulo);
        const std::optional<Tema> t = it == temas.cend() ? std::nullopt : std::optional<Tema>(*it);
        co_return t;
    }
    QCoro::Task<QList<Tema>> variaciones(TopItem item, std::optional<Tema> sin) override
    {
        variacionesPedidas.append({item.titulo, sin});
        const QList<Tema> r = otras.value(item.titulo);
        co_return r;
    }
    void bajarVarios(const QList<Tema>& lista, const QString& carpeta) override
    {
        bajadas.push_back({lista, carpeta, 0});
    }
    void aLaColaVDJ(const QList<Tema>& lista, const QString& de, int sinEncontrar) override
    {
        alaCola.push_back({lista, de, sinEncontrar});
    }

    // Answers the oldest held search of the title; false when none is held.
    bool soltar(const QString& titulo)
    {
        for (const auto& p : m_pendientes) {
            if (!p->respondida && p->titulo == titulo) {
                responderLuego(p);
                return true;
            }
        }
        return false;
    }
    void soltarTodas()
    {
        for (const auto& p : m_pendientes) {
            if (!p->respondida)
                responderLuego(p);
        }
    }
    int retenidas() const
    {
        int n = 0;
        for (const auto& p : m_pendientes)
            n += p->respondida ? 0 : 1;
        return n;
    }

    bool retener = false;
    QHash<QString, Tema> temas;
    QHash<QString, QList<Tema>> otras;
    QStringList pedidas;
    QList<std::pair<QString, std::optional<Tema>>> variacionesPedidas;
    std::vector<Envio> bajadas;
    std::vector<Envio> alaCola;

    ResolucionesFalsas() = default;
    ResolucionesFalsas(const ResolucionesFalsas&) = delete;
    ResolucionesFalsas& operator=(const ResolucionesFalsas&) = delete;
    ~ResolucionesFalsas() override { reanudarAlIrse(m_pendientes); }

private:
    std::vector<std::shared_ptr<Pendiente>> m_pendientes;
};
#endif
