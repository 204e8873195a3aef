#include "reloj_falso.h"

#include <QCoroSignal>

#include <algorithm>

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
    auto aviso = std::make_shared<QTimer>();
    aviso->setSingleShot(true);
    aviso->setInterval(0);
    m_durmientes.push_back({m_ahora.addMSecs(espera.count()), aviso});
    co_await qCoro(aviso.get(), &QTimer::timeout);
}

void RelojFalso::avanzar(std::chrono::milliseconds cuanto)
{
    m_ahora = m_ahora.addMSecs(cuanto.count());
    std::stable_sort(m_durmientes.begin(), m_durmientes.end(),
                     [](const Durmiente& a, const Durmiente& b) { return a.hasta < b.hasta; });
    auto it = m_durmientes.begin();
    while (it != m_durmientes.end() && it->hasta <= m_ahora) {
        it->aviso->start();
        ++it;
    }
    m_durmientes.erase(m_durmientes.begin(), it);
}
