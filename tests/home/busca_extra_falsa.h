#pragma once

#include "base/esperas.h"
#include "home/modelogrupos.h"

#include <QCoreApplication>
#include <QHash>
#include <QMetaObject>
#include <QList>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

#ifndef Q_MOC_RUN
// The song rows' extra search answered from the test's table by title (a title not in it finds
// nothing), every search recorded, and held until the test answers it while `retener` is set.
// Searches still waiting when it goes (held, or answered but not yet resumed) are resumed as it goes,
// with the answer they hold, so their frames end; whoever asked must go first.
class BuscaExtraFalsa final : public BuscaExtra
{
public:
    struct Pendiente
    {
        QString titulo;
        QList<Tema> respuesta;
        bool respondida = false;
        // Resumed once, by whichever comes first: the answer from the event loop or the fake going.
        bool reanudada = false;
        std::coroutine_handle<> espera;
    };

    QCoro::Task<QList<Tema>> buscar(TopItem item, bool soloVideo) override
    {
        pedidas.append({item.titulo, soloVideo});
        auto p = std::make_shared<Pendiente>();
        p->titulo = item.titulo;
        p->respuesta = encontrados.value(item.titulo);
        if (retener) {
            m_pendientes.push_back(p);
            Pendiente* pendiente = p.get();
            co_await aparcarSalvo([pendiente] { return pendiente->respondida; },
                                  [pendiente](std::coroutine_handle<> mango) { pendiente->espera = mango; });
        }
        co_return p->respuesta;
    }

    // Answers the held search `i` (in the order they came) with `respuesta`.
    void soltar(int i, const QList<Tema>& respuesta)
    {
        const auto& p = m_pendientes.at(static_cast<size_t>(i));
        p->respuesta = respuesta;
        p->respondida = true;
        if (!p->espera || !QCoreApplication::instance())
            return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [p] {
                if (p->reanudada)
                    return;
                p->reanudada = true;
                p->espera.resume();
            },
            Qt::QueuedConnection);
    }
    int retenidas() const
    {
        int n = 0;
        for (const auto& p : m_pendientes)
            n += p->respondida ? 0 : 1;
        return n;
    }

    bool retener = false;
    QHash<QString, QList<Tema>> encontrados;
    QList<std::pair<QString, bool>> pedidas;

    BuscaExtraFalsa() = default;
    BuscaExtraFalsa(const BuscaExtraFalsa&) = delete;
    BuscaExtraFalsa& operator=(const BuscaExtraFalsa&) = delete;
    // A resumed search reads only its own Pendiente, which its frame keeps.
    ~BuscaExtraFalsa() override
    {
        const std::vector<std::shared_ptr<Pendiente>> pendientes = std::exchange(m_pendientes, {});
        for (const auto& p : pendientes) {
            p->respondida = true;
            if (p->espera && !p->reanudada) {
                p->reanudada = true;
                p->espera.resume();
            }
        }
    }

private:
    std::vector<std::shared_ptr<Pendiente>> m_pendientes;
};
#endif
