#include "reloj_falso.h"

#include "base/esperas.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>

#include <algorithm>

struct RelojFalso::Durmiente
{
    std::chrono::nanoseconds hasta;
    std::shared_ptr<Reloj::Espera> cita;
};

RelojFalso::RelojFalso(const QDateTime& inicio) : m_ahora(inicio)
{
    Reloj::instalar(this);
}

RelojFalso::~RelojFalso()
{
    Reloj::instalar(nullptr);
    for (const auto& d : std::exchange(m_durmientes, {}))
        anular(d->cita);
}

void RelojFalso::programar(std::chrono::milliseconds espera, std::shared_ptr<Espera> cita)
{
    auto d = std::make_shared<Durmiente>();
    d->hasta = m_monotono + espera;
    d->cita = std::move(cita);
    m_durmientes.push_back(std::move(d));
}

int RelojFalso::esperando() const
{
    return static_cast<int>(std::count_if(m_durmientes.begin(), m_durmientes.end(),
                                          [](const auto& d) { return vigente(*d->cita); }));
}

void RelojFalso::avanzar(std::chrono::milliseconds cuanto)
{
    m_ahora = m_ahora.addMSecs(cuanto.count());
    m_monotono += cuanto;
    std::stable_sort(m_durmientes.begin(), m_durmientes.end(),
                     [](const auto& a, const auto& b) { return a->hasta < b->hasta; });
    const auto vencidos = std::partition_point(m_durmientes.begin(), m_durmientes.end(),
                                               [this](const auto& d) { return d->hasta <= m_monotono; });
    const std::vector<std::shared_ptr<Durmiente>> despertar(m_durmientes.begin(), vencidos);
    m_durmientes.erase(m_durmientes.begin(), vencidos);
    // From the event loop, in order, as a real timer would; then everything the woken work posts
    // runs before this returns, so a test can check what happened (or that nothing did) at once.
    for (const auto& d : despertar)
        cumplir(d->cita, true);
    procesarHastaCalma();
}

void RelojFalso::procesarHastaCalma()
{
    QAbstractEventDispatcher* despachador = QAbstractEventDispatcher::instance();
    if (!despachador)
        return;
    // Bounded: a repeating zero timer somewhere would otherwise keep it busy for ever.
    const QDeadlineTimer limite(2000);
    int vueltas = 0;
    do {
        QCoreApplication::sendPostedEvents();
    } while (despachador->processEvents(QEventLoop::AllEvents) && ++vueltas < 1000 && !limite.hasExpired());
}
