/*
 * Runs the measuring as a coroutine on the main thread that hands each blocking step to the pool
 * and waits for it. revisar() gathers the sets' tracks and starts correr(), which fetches a batch,
 * measures it in pairs, stores the results and calls contar() to publish the counts. Only one run
 * exists at a time; a request during a run is remembered and served at its end. The object may be
 * destroyed during any wait, so the code checks its QPointer before touching members again.
 */
#include "energy/analisisenergia.h"

#include "app/producto.h"
#include "base/prioridadociosa.h"
#include "base/programa.h"
#include "base/reloj.h"
#include "energy/medicionenergia.h"
#include "sets/missets.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/library/mivirtualdj.h"

#include <QCoroFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

using namespace std::chrono_literals;

namespace {
constexpr int kLote = 64;
} // namespace

AnalisisEnergia& AnalisisEnergia::shared()
{
    return Programa::de<AnalisisEnergia>();
}

AnalisisEnergia::AnalisisEnergia(PuenteVDJ& puente, MisSets& sets, QObject* parent)
    : QObject(parent), m_puente(puente), m_sets(sets)
{
    // Two workers of its own: the library's queries and the waveforms keep their pools, and the
    // idle priority keeps measuring a large library from disturbing playback or the window.
    m_pool.setMaxThreadCount(2);
    if (PrioridadOciosa::delSistema())
        m_pool.setThreadPriority(QThread::IdlePriority);
}

AnalisisEnergia::~AnalisisEnergia()
{
    // Raised before the wait, so that a measurement holding a pointer to it can end early. The
    // wait then keeps the flag and the lists alive until no worker uses them.
    m_parar.store(true);
    m_pool.waitForDone();
}

void AnalisisEnergia::revisar()
{
    if (!Producto::esOstrial() || !MiVirtualDJ::activo())
        return;
    if (m_corriendo) {
        // However many requests come during a run, they add up to one more run.
        m_otraVez = true;
        return;
    }
    m_corriendo = true;
    // Rebuilt only here, past the check above, because a worker of the run under way may be
    // reading it.
    m_preferidas.clear();
    for (const SetSigmix& s : m_sets.lista()) {
        for (const PistaSet& p : s.pistas)
            m_preferidas.append(p.ruta);
    }
    correr();
}

void AnalisisEnergia::medirTodoOtraVez()
{
    QPointer<AnalisisEnergia> yo(this);
    auto olvido = QtConcurrent::run(&m_pool, [] {
        if (const auto indice = MiVirtualDJ::biblioteca())
            indice->olvidarEnergia();
    });
    // Continues on this object's thread once the measurements are forgotten. If a run is under
    // way, it leaves out the tracks it has already tried; the extra run asked for here picks them
    // up.
    olvido.then(this, [yo] {
        if (yo)
            yo->revisar();
    });
}

bool AnalisisEnergia::suenaVDJ() const
{
    // Without a connection the deck state is not consulted, so it cannot hold up the measuring.
    if (!m_puente.conectado())
        return false;
    const auto& decks = m_puente.estado().decks;
    return std::any_of(decks.begin(), decks.end(), [](const DeckVDJ& d) { return d.sonando; });
}

void AnalisisEnergia::setMidiendo(bool midiendo)
{
    if (m_midiendo == midiendo)
        return;
    m_midiendo = midiendo;
    Q_EMIT midiendoChanged();
}

QCoro::Task<> AnalisisEnergia::contar(bool avisar)
{
    QPointer<AnalisisEnergia> yo(this);
    const std::optional<Conteo> c = co_await QtConcurrent::run(&m_pool, []() -> std::optional<Conteo> {
        const auto indice = MiVirtualDJ::biblioteca();
        if (!indice)
            return std::nullopt;
        const auto n = indice->conteoEnergia();
        return Conteo{static_cast<int>(n.medidas), static_cast<int>(n.pendientes), static_cast<int>(n.fallidas)};
    });
    // With no library open the published counts stay as they were.
    if (!yo || !c)
        co_return;
    if (m_conEnergia != c->medidas) {
        m_conEnergia = c->medidas;
        Q_EMIT conEnergiaChanged();
    }
    if (m_porMedir != c->pendientes) {
        m_porMedir = c->pendientes;
        Q_EMIT porMedirChanged();
    }
    if (m_sinMedida != c->fallidas) {
        m_sinMedida = c->fallidas;
        Q_EMIT sinMedidaChanged();
    }
    const auto ahora = Reloj::actual().monotono();
    // Notices less than 2 s after the last one only update the counts: of two at 0 s and 1.5 s,
    // the first alone raises the counter and refreshes the sets.
    if (avisar && (!m_ultimaTanda || ahora - *m_ultimaTanda > 2s)) {
        m_ultimaTanda = ahora;
        ++m_tanda;
        Q_EMIT tandaChanged();
        m_sets.ponerAlDia();
    }
}

QCoro::Task<> AnalisisEnergia::correr()
{
    // Only `this` crosses into the workers: the lists they read are members that the main thread
    // leaves alone while it waits for them.
    QPointer<AnalisisEnergia> yo(this);
    // Emptied for each run, so tracks that failed in an earlier one get another try.
    m_probadas.clear();
    const bool abierta = co_await QtConcurrent::run(&m_pool, [] { return MiVirtualDJ::biblioteca() != nullptr; });
    if (!yo)
        co_return;
    if (!abierta) {
        m_corriendo = false;
        Q_EMIT terminado();
        co_return;
    }
    co_await contar(false);
    int medidas = 0;
    while (yo && !m_parar.load()) {
        co_await QtConcurrent::run(&m_pool, [this] {
            const auto indice = MiVirtualDJ::biblioteca();
            m_lote = indice ? indice->pendientesEnergia(kLote, m_preferidas, m_probadas) : QList<QPair<QString, double>>();
        });
        // An empty batch is the normal end: nothing is left to measure that this run has not
        // tried.
        if (!yo || m_parar.load() || m_lote.isEmpty())
            break;
        setMidiendo(true);
        for (qsizetype i = 0; yo && !m_parar.load() && i < m_lote.size(); i += 2) {
            while (yo && !m_parar.load() && suenaVDJ()) {
                setMidiendo(false);
                const bool cumplida = co_await Reloj::actual().esperar(esperaSonando);
                if (!cumplida)
                    co_return;
            }
            if (!yo || m_parar.load())
                break;
            m_par.clear();
            // The bound leaves a single track in the last step of an odd batch: five tracks go as
            // 0 and 1, 2 and 3, then 4.
            for (qsizetype j = i; j < std::min<qsizetype>(i + 2, m_lote.size()); ++j)
                m_par.append(Pendiente{m_lote.at(j).first, m_lote.at(j).second, &m_parar});
            // Each of the pair on its own worker.
            co_await QtConcurrent::map(&m_pool, m_par, [](Pendiente& p) {
                const MedicionEnergia m = Energia::medir(p.ruta, p.duracion, p.parar);
                const auto indice = MiVirtualDJ::biblioteca();
                // A momentary failure is left for the next run: stored as tried, it would stay
                // unmeasured for good.
                if (indice && m.estado != MedicionEnergia::Estado::fallo)
                    indice->guardarEnergia(p.ruta, m.medida);
            });
            if (!yo || m_parar.load())
                break;
            // Marked whatever the outcome, and only once both workers are done, since the next
            // batch query reads this set on a worker.
            for (const Pendiente& p : std::as_const(m_par))
                m_probadas.insert(p.ruta);
            medidas += static_cast<int>(m_par.size());
            // Asks for a notice about every ten tracks. Totals grow by two, so the test accepts a
            // remainder of 0 or 1: 8 then 10 matches at 10, and 9 then 11 matches at 11.
            co_await contar(medidas % 10 < 2);
        }
        if (yo && !m_parar.load())
            co_await contar(true);
    }
    if (!yo || m_parar.load())
        co_return;
    if (medidas > 0) {
        // The library's log is a file: written off the main thread.
        co_await QtConcurrent::run(&m_pool, [medidas] {
            MiVirtualDJ::bitacora(QStringLiteral("energía: ") + QString::number(medidas) + QStringLiteral(" temas medidos"));
        });
        if (!yo)
            co_return;
    }
    co_await contar(true);
    if (!yo)
        co_return;
    setMidiendo(false);
    // Cleared before the signal, so a slot that calls revisar() starts a run at once instead of
    // only leaving a request.
    m_corriendo = false;
    Q_EMIT terminado();
    if (m_otraVez) {
        m_otraVez = false;
        revisar();
    }
}
