#pragma once

#include "base/esperas.h"
#include "home/modelogrupos.h"
#include "support/retenida.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

#ifndef Q_MOC_RUN
// The song rows' extra search answered from the test's table by title (a title not in it finds
// nothing), every search recorded, and held until the test answers it while `retener` is set.
// Searches still waiting when it goes (held, or answered but not yet resumed) are resumed as it goes,
// with the answer they hold, so their frames end; whoever asked must go first.
class BuscaExtraFalsa final : public BuscaExtra
{
public:
    struct Pendiente : Retenida
    {
        QString titulo;
        QList<Tema> respuesta;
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
        responderLuego(p);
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
    ~BuscaExtraFalsa() override { reanudarAlIrse(m_pendientes); }

private:
    std::vector<std::shared_ptr<Pendiente>> m_pendientes;
};
#endif
