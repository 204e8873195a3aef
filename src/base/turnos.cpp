#include "turnos.h"

#include "esperas.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <utility>
#include <vector>

struct Turnos::Estado : std::enable_shared_from_this<Turnos::Estado>
{
    struct EnFila
    {
        std::coroutine_handle<> mango;
        // The waiter's own answer, in its awaiter: set when it is resumed with no turn.
        bool* sinTurno;
    };

    int cupo;
    int libres;
    bool vivo = true;
    bool anulado = false;
    std::deque<EnFila> fila;
    // Waiters a turn was passed to whose resumption is still on its way through the event loop.
    std::vector<EnFila> entregados;

    void soltar()
    {
        if (!vivo)
            return;
        // While the program context ends nobody queues (tomar() answers at once) and the queue is
        // being emptied with no turns: the turn just goes back.
        if (fila.empty() || citasCerradas()) {
            if (libres < cupo)
                ++libres;
            return;
        }
        const EnFila siguiente = fila.front();
        fila.pop_front();
        // The turn passes straight to the oldest waiter, resumed from the event loop, not from inside
        // soltar(), so the caller that gives the turn back finishes first and a long chain of
        // hand-overs never nests. The state travels along, so the turn stays valid even when its
        // Turnos goes away meanwhile. Listed until then, so the end of the program context can
        // resume it when the event loop will not.
        entregados.push_back(siguiente);
        if (QCoreApplication::instance())
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [estado = shared_from_this(), mango = siguiente.mango] { estado->entregar(mango); },
                Qt::QueuedConnection);
    }

    void entregar(std::coroutine_handle<> mango)
    {
        const auto it = std::find_if(entregados.begin(), entregados.end(),
                                     [mango](const EnFila& e) { return e.mango == mango; });
        if (it == entregados.end())
            return;
        entregados.erase(it);
        mango.resume();
    }

    // Every waiter now, in the order they came: those already given a turn, with it, then the
    // queued ones with none.
    int despertar()
    {
        int despertados = 0;
        for (const EnFila& entregado : std::exchange(entregados, {})) {
            entregado.mango.resume();
            ++despertados;
        }
        for (const EnFila& espera : std::exchange(fila, {})) {
            *espera.sinTurno = true;
            espera.mango.resume();
            ++despertados;
        }
        return despertados;
    }
};

namespace {
// The state of every Turnos alive, for the end of the program context (main thread only, as the
// waiters). Untyped: the state is the class's own.
std::vector<std::weak_ptr<void>>& turnosVivos()
{
    static std::vector<std::weak_ptr<void>> lista;
    return lista;
}
} // namespace

Turnos::Turnos(int cupo) : m_estado(std::make_shared<Estado>())
{
    m_estado->cupo = cupo;
    m_estado->libres = cupo;
    std::erase_if(turnosVivos(), [](const std::weak_ptr<void>& e) { return e.expired(); });
    turnosVivos().push_back(m_estado);
}

Turnos::~Turnos()
{
    // A waiter a turn was already passed to still gets it from the event loop: the state travels
    // with it.
    m_estado->vivo = false;
    m_estado->fila.clear();
    const void* propio = m_estado.get();
    std::erase_if(turnosVivos(),
                  [propio](const std::weak_ptr<void>& e) { return e.expired() || e.lock().get() == propio; });
}

int Turnos::despertarTodos()
{
    // Resuming may end or make a Turnos: the list is read as it was, and each state kept meanwhile.
    std::vector<std::shared_ptr<Estado>> estados;
    for (const std::weak_ptr<void>& e : turnosVivos()) {
        if (auto estado = e.lock())
            estados.push_back(std::static_pointer_cast<Estado>(std::move(estado)));
    }
    int despertados = 0;
    for (const std::shared_ptr<Estado>& estado : estados)
        despertados += estado->despertar();
    return despertados;
}

void Turnos::soltar()
{
    m_estado->soltar();
}

void Turnos::anular()
{
    m_estado->anulado = true;
    // Those a turn was passed to leave too, with none: the event loop that would resume them may
    // never run again once their owner is gone. The turn goes back.
    for (const Estado::EnFila& entregado : std::exchange(m_estado->entregados, {})) {
        if (m_estado->libres < m_estado->cupo)
            ++m_estado->libres;
        *entregado.sinTurno = true;
        entregado.mango.resume();
    }
    for (const Estado::EnFila& espera : std::exchange(m_estado->fila, {})) {
        *espera.sinTurno = true;
        espera.mango.resume();
    }
}

int Turnos::cupo() const
{
    return m_estado->cupo;
}

int Turnos::libres() const
{
    return m_estado->libres;
}

int Turnos::esperando() const
{
    return static_cast<int>(m_estado->fila.size());
}

Turnos::Turno& Turnos::Turno::operator=(Turno&& otro) noexcept
{
    if (this != &otro) {
        soltar();
        m_estado = std::move(otro.m_estado);
    }
    return *this;
}

void Turnos::Turno::soltar()
{
    if (const auto estado = std::exchange(m_estado, nullptr))
        estado->soltar();
}

bool Turnos::Toma::await_ready()
{
    // Nothing queues while the program context ends: there is no one left to pass it a turn.
    if (m_estado->anulado || citasCerradas()) {
        m_sinTurno = true;
        return true;
    }
    if (m_estado->libres > 0) {
        --m_estado->libres;
        return true;
    }
    return false;
}

void Turnos::Toma::await_suspend(std::coroutine_handle<> mango)
{
    m_estado->fila.push_back({mango, &m_sinTurno});
}

Turnos::Turno Turnos::Toma::await_resume() const
{
    if (m_sinTurno)
        return Turno();
    return Turno(m_estado->shared_from_this());
}
