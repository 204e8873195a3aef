#include "reloj_falso.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <coroutine>

struct RelojFalso::Durmiente
{
    std::chrono::nanoseconds hasta;
    std::coroutine_handle<> mango;
};

namespace {
// Trivially destructible on purpose: GCC 12 may destroy an awaiter of a co_await twice.
struct Dormir
{
    RelojFalso::Durmiente* durmiente;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> mango) noexcept { durmiente->mango = mango; }
    void await_resume() const noexcept {}
};
}

RelojFalso::RelojFalso(const QDateTime& inicio) : m_ahora(inicio)
{
    Reloj::instalar(this);
}

RelojFalso::~RelojFalso()
{
    Reloj::instalar(nullptr);
}

QCoro::Task<> RelojFalso::esperar(std::chrono::milliseconds espera)
{
    auto d = std::make_shared<Durmiente>();
    d->hasta = m_monotono + espera;
    m_durmientes.push_back(d);
    co_await Dormir{d.get()};
}

void RelojFalso::avanzar(std::chrono::milliseconds cuanto)
{
    m_ahora = m_ahora.addMSecs(cuanto.count());
    m_monotono += cuanto;
    std::stable_sort(m_durmientes.begin(), m_durmientes.end(),
                     [](const auto& a, const auto& b) { return a->hasta < b->hasta; });
    auto it = m_durmientes.begin();
    for (; it != m_durmientes.end() && (*it)->hasta <= m_monotono; ++it) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [mango = (*it)->mango] { mango.resume(); }, Qt::QueuedConnection);
    }
    m_durmientes.erase(m_durmientes.begin(), it);
}
