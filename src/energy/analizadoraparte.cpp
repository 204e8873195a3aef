#include "energy/analizadoraparte.h"

#include <QThread>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

namespace {

// Chunks waiting for the analysis at most: the reader's are a second long.
constexpr size_t kEnCola = 3;

} // namespace

struct AnalizadorAparte::Hilo
{
    std::mutex mutex;
    // Told both ways: a chunk is waiting, a place in the queue is free.
    std::condition_variable cambio;
    std::deque<std::vector<float>> cola;
    // Buffers the analysis is done with, for the next chunks: no allocation per chunk.
    std::vector<std::vector<float>> libres;
    bool cerrada = false;
    std::unique_ptr<QThread> hilo;
};

AnalizadorAparte::AnalizadorAparte() = default;

AnalizadorAparte::~AnalizadorAparte()
{
    terminar();
}

void AnalizadorAparte::anadir(const float* muestras, qint64 n)
{
    if (n <= 0)
        return;
    if (!d && !m_enLinea) {
        d = std::make_unique<Hilo>();
        d->hilo.reset(QThread::create([this] { trabajar(); }));
        d->hilo->start();
        // A thread that could not be started never takes anything from the queue.
        if (!d->hilo->isRunning() && !d->hilo->isFinished()) {
            d.reset();
            m_enLinea = true;
        }
    }
    if (m_enLinea) {
        m_analizador.anadir(muestras, n);
        return;
    }
    std::vector<float> trozo;
    {
        std::unique_lock cerrojo(d->mutex);
        d->cambio.wait(cerrojo, [this] { return d->cola.size() < kEnCola; });
        if (!d->libres.empty()) {
            trozo = std::move(d->libres.back());
            d->libres.pop_back();
        }
    }
    trozo.assign(muestras, muestras + n);
    {
        const std::lock_guard cerrojo(d->mutex);
        d->cola.push_back(std::move(trozo));
    }
    d->cambio.notify_all();
}

void AnalizadorAparte::trabajar()
{
    std::vector<float> trozo;
    for (;;) {
        {
            std::unique_lock cerrojo(d->mutex);
            if (trozo.capacity() > 0)
                d->libres.push_back(std::move(trozo));
            d->cambio.wait(cerrojo, [this] { return !d->cola.empty() || d->cerrada; });
            if (d->cola.empty())
                return;
            trozo = std::move(d->cola.front());
            d->cola.pop_front();
        }
        d->cambio.notify_all();
        m_analizador.anadir(trozo.data(), static_cast<qint64>(trozo.size()));
    }
}

AnalizadorEnergia& AnalizadorAparte::terminar()
{
    if (d) {
        {
            const std::lock_guard cerrojo(d->mutex);
            d->cerrada = true;
        }
        d->cambio.notify_all();
        d->hilo->wait();
        d.reset();
    }
    return m_analizador;
}
