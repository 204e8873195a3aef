/*
 * Plays a playlist item by item, turning each item into a playable Tema by search. m_orden holds
 * indices into the list's temas and m_pos is a place in m_orden, so the item now due is
 * m_orden.at(m_pos). sonar() searches for and plays that item, and the hooks left in the player
 * call back for the following ones. Searches go through buscar(), whose results in m_resueltos
 * also serve the downloads and the VDJ queue. The coroutines check a weak pointer to the queue
 * after waiting, and two counters let them drop answers that come too late.
 */
#include "home/cola.h"

#include "app/avisos.h"
#include "app/idioma.h"
#include "app/red.h"
#include "base/programa.h"

#include <QRandomGenerator>

#include <algorithm>
#include <numeric>

namespace {

// A search that fails offline says nothing of the song: it is not known missing, only unreachable.
bool sinRed()
{
    // With no Red registered the result is false, which counts as being online.
    const Red* red = Programa::buscar<Red>();
    return red && !red->conectada();
}

QString textoSinRed()
{
    return L("Sin conexión: no puedo llegar al pool para buscar los temas.");
}

} // namespace

Cola& Cola::shared()
{
    return Programa::de<Cola>();
}

Cola::Cola(Reproductor& reproductor, Avisos& avisos, Vecinos& vecinos, QObject* parent)
    : QObject(parent), m_rep(reproductor), m_avisos(avisos), m_vecinos(vecinos)
{
}

// The index is the place in pl.temas, not in m_orden, so what was found stays valid when the same
// list is shuffled or rotated.
QString Cola::clave(const PlaylistVireluna& pl, qsizetype i)
{
    return pl.id + u'|' + QString::number(i);
}

OrigenSonido Cola::origenDe(const PlaylistVireluna& pl)
{
    return OrigenSonido{Seccion::de(Seccion::Caso::inicio), pl, pl.titulo};
}

void Cola::setPos(int pos)
{
    if (m_pos == pos)
        return;
    m_pos = pos;
    Q_EMIT posChanged();
}

void Cola::setBuscando(const std::optional<qint64>& v)
{
    if (m_buscando == v)
        return;
    m_buscando = v;
    Q_EMIT buscandoChanged();
}

// m_busqueda also changes with each search that sonar() starts, whereas m_generacion changes only
// here; proximo() relies on that to survive a mere change of position. The signals wait until all
// the fields agree, and posChanged goes out even if the position was already 0, because 0 now
// points into another order.
void Cola::ponerOrden(const PlaylistVireluna& pl, QList<int> orden, bool aleatorio)
{
    // A search still running for the order being replaced must not play on the new one.
    ++m_busqueda;
    ++m_generacion;
    setBuscando(std::nullopt);
    const bool otra = !m_pl || m_pl->id != pl.id;
    m_pl = pl;
    m_aleatorio = aleatorio;
    m_orden = std::move(orden);
    m_pos = 0;
    if (otra)
        Q_EMIT plChanged();
    Q_EMIT ordenChanged();
    Q_EMIT posChanged();
}

void Cola::engancharse()
{
    // Held weakly: with the queue gone the hooks give false and nothing.
    const QPointer<Cola> yo(this);
    m_rep.siguienteExterno = [yo] { return yo ? yo->avanzar() : false; };
    m_rep.proximoExterno = [yo] { return proximoDe(yo); };
}

// Asks the player's hooks themselves instead of keeping a flag, so clearing either of them there
// is enough to detach the queue.
bool Cola::enganchada() const
{
    return static_cast<bool>(m_rep.siguienteExterno) && static_cast<bool>(m_rep.proximoExterno);
}

// Takes the weak pointer by value: the coroutine's frame then owns a copy that lasts through the
// wait, whatever becomes of the hook that started it.
QCoro::Task<std::optional<Tema>> Cola::proximoDe(QPointer<Cola> cola)
{
    if (!cola)
        co_return std::nullopt;
    const std::optional<Tema> t = co_await cola->proximo();
    co_return t;
}

void Cola::tocar(const PlaylistVireluna& pl, int desde, bool aleatorio)
{
    const int n = static_cast<int>(pl.temas.size());
    desde = std::clamp(desde, 0, n);
    QList<int> orden(n);
    std::iota(orden.begin(), orden.end(), 0);
    if (aleatorio) {
        std::shuffle(orden.begin(), orden.end(), *QRandomGenerator::global());
        // A chosen start is swapped to the front of the shuffle. Start 0 is left wherever the
        // shuffle put it, so playing a shuffled list from the top begins with a random item.
        const qsizetype lugar = orden.indexOf(desde);
        if (desde != 0 && lugar >= 0)
            orden.swapItemsAt(0, lugar);
    } else {
        // Items before the start go to the end instead of being dropped: five items from 2 play as
        // 2, 3, 4, 0, 1. A start equal to n, as in an empty list, would be no valid item and
        // rotates by 0.
        std::rotate(orden.begin(), orden.begin() + (desde < n ? desde : 0), orden.end());
    }
    ponerOrden(pl, std::move(orden), aleatorio);
    // Has to come before sonar(): its task gives up after the search when the hooks are not in
    // place, and a result already in m_resueltos needs no wait at all.
    engancharse();
    sonar();
}

void Cola::tocarVariacion(const PlaylistVireluna& pl, int i, const Tema& tema)
{
    // Within the list already queued only the position moves, so a shuffled order is kept. Raising
    // m_busqueda stops a search still under way from playing over the chosen variation.
    if (m_pl && m_pl->id == pl.id && m_orden.contains(i)) {
        ++m_busqueda;
        setBuscando(std::nullopt);
        setPos(static_cast<int>(m_orden.indexOf(i)));
    } else {
        const int n = static_cast<int>(pl.temas.size());
        QList<int> orden(n);
        std::iota(orden.begin(), orden.end(), 0);
        if (i >= 0 && i < n)
            std::rotate(orden.begin(), orden.begin() + i, orden.end());
        ponerOrden(pl, std::move(orden), false);
    }
    // Also after another list took the player meanwhile: the queue goes on after this item.
    engancharse();
    m_rep.tocar(tema, QList<Tema>{tema}, false, true, origenDe(pl));
}

void Cola::sonar()
{
    if (!m_pl || m_pos < 0 || m_pos >= m_orden.size())
        return;
    const int i = m_orden.at(m_pos);
    if (i < 0 || i >= m_pl->temas.size())
        return;
    const TopItem& item = m_pl->temas.at(i);
    // Offline only items found earlier can be played; for the others the position stays where it
    // is, instead of running through the list as if each were missing.
    if (sinRed() && !m_resueltos.contains(clave(*m_pl, i))) {
        setBuscando(std::nullopt);
        m_avisos.setNota(textoSinRed());
        return;
    }
    setBuscando(item.id);
    sonarTarea(++m_busqueda, *m_pl, item.titulo, origenDe(*m_pl));
}

// The list, title and origin are taken by value, since the queue may change its own copies while
// the search waits.
QCoro::Task<> Cola::sonarTarea(quint64 busqueda, PlaylistVireluna pl, QString titulo, OrigenSonido origen)
{
    QPointer<Cola> yo(this);
    // The position may have moved since the search was asked for: the item there now is the one.
    if (m_pos < 0 || m_pos >= m_orden.size()) {
        setBuscando(std::nullopt);
        co_return;
    }
    const int i = m_orden.at(m_pos);
    const std::optional<Tema> tema = co_await buscar(pl, i);
    if (!yo)
        co_return;
    // Overtaken by a newer play request of the queue, or the player follows another list now.
    if (busqueda != m_busqueda || !enganchada())
        co_return;
    if (tema) {
        m_rep.tocar(*tema, QList<Tema>{*tema}, false, true, origen);
    } else if (sinRed()) {
        // A missing item is skipped by avanzar(), which starts the search for the next. With items
        // 3 and 4 of five missing, both are passed over in turn, and the notice appears only
        // because 4 has no successor; it names that last item.
        m_avisos.setNota(textoSinRed());
    } else if (!avanzar()) {
        m_avisos.setAviso(L("No encontré «%@».", titulo));
    }
    // When avanzar() has started a newer search, the marker belongs to that one and must stay.
    if (busqueda == m_busqueda)
        setBuscando(std::nullopt);
}

// True means that the position moved and a search was asked for, not that a song was found or is
// playing.
bool Cola::avanzar()
{
    if (!m_pl || m_pos + 1 >= m_orden.size())
        return false;
    setPos(m_pos + 1);
    sonar();
    return true;
}

// Finds the following song without moving m_pos; marcarAvance() makes that move separately.
QCoro::Task<std::optional<Tema>> Cola::proximo()
{
    if (!m_pl || m_pos + 1 >= m_orden.size())
        co_return std::nullopt;
    QPointer<Cola> yo(this);
    const quint64 generacion = m_generacion;
    const std::optional<Tema> t = co_await buscar(*m_pl, m_orden.at(m_pos + 1));
    // If the order was replaced during the search, the song found belongs to the old one and is
    // withheld.
    if (!yo || generacion != m_generacion)
        co_return std::nullopt;
    co_return t;
}

// Unlike avanzar(), moves the position without searching or playing; at the last item it does
// nothing.
void Cola::marcarAvance()
{
    if (m_pos + 1 < m_orden.size())
        setPos(m_pos + 1);
}

// Successful results are kept and returned without a new search. A failure is noted in
// m_sinEncontrar only while online and is not consulted here, so a later call searches again. The
// signal goes out after failures too.
QCoro::Task<std::optional<Tema>> Cola::buscar(PlaylistVireluna pl, int i)
{
    if (i < 0 || i >= pl.temas.size())
        co_return std::nullopt;
    const QString k = clave(pl, i);
    if (const auto it = m_resueltos.constFind(k); it != m_resueltos.cend())
        co_return *it;
    QPointer<Cola> yo(this);
    const std::optional<Tema> t = co_await m_vecinos.resolver(pl.temas.at(i));
    if (!yo)
        co_return std::nullopt;
    if (t)
        m_resueltos.insert(k, *t);
    else if (!sinRed())
        m_sinEncontrar.insert(k);
    Q_EMIT resueltosChanged();
    co_return t;
}

std::optional<Tema> Cola::resuelto(const PlaylistVireluna& pl, int i) const
{
    const auto it = m_resueltos.constFind(clave(pl, i));
    return it == m_resueltos.cend() ? std::nullopt : std::optional<Tema>(*it);
}

// The id stays in m_resolviendo while the task runs, so repeated calls for the same list do not
// start a second pass. It is removed at the end, also after giving up offline, which lets a later
// call resume with the items still unresolved.
void Cola::resolverTodos(const PlaylistVireluna& pl)
{
    if (m_resolviendo.contains(pl.id))
        return;
    m_resolviendo.insert(pl.id);
    resolverTodosTarea(pl);
}

QCoro::Task<> Cola::resolverTodosTarea(PlaylistVireluna pl)
{
    QPointer<Cola> yo(this);
    for (int i = 0; i < pl.temas.size(); ++i) {
        if (m_resueltos.contains(clave(pl, i)))
            continue;
        const std::optional<Tema> t = co_await buscar(pl, i);
        if (!yo)
            co_return;
        // Offline the rest would fail alike; the next showing asks again.
        if (!t && sinRed())
            break;
    }
    m_resolviendo.remove(pl.id);
}

void Cola::cargarVariaciones(const PlaylistVireluna& pl, int i)
{
    if (m_variaciones.contains(clave(pl, i)) || i < 0 || i >= pl.temas.size())
        return;
    variacionesTarea(pl, i);
}

QCoro::Task<> Cola::variacionesTarea(PlaylistVireluna pl, int i)
{
    QPointer<Cola> yo(this);
    const std::optional<Tema> tema = co_await buscar(pl, i);
    if (!yo)
        co_return;
    // Asked even when the item itself was not found, with an empty tema. Whatever list comes back
    // is stored, and an empty one also counts as loaded.
    const QList<Tema> otras = co_await m_vecinos.variaciones(pl.temas.at(i), tema);
    if (!yo)
        co_return;
    m_variaciones.insert(clave(pl, i), otras);
    Q_EMIT variacionesChanged();
}

// Searches one item at a time, so the songs come out in the order of the indices. Those not found
// leave no gap: the result may be shorter, and callers compare sizes to tell.
QCoro::Task<QList<Tema>> Cola::resolverEnOrden(PlaylistVireluna pl, QList<int> indices)
{
    QPointer<Cola> yo(this);
    QList<Tema> hallados;
    for (const int i : std::as_const(indices)) {
        const std::optional<Tema> t = co_await buscar(pl, i);
        if (!yo)
            break;
        if (t)
            hallados.append(*t);
        else if (sinRed())
            break;
    }
    co_return hallados;
}

void Cola::bajarTodo(const PlaylistVireluna& pl)
{
    m_avisos.setNota(L("Buscando los %lld temas de «%@»…", static_cast<qint64>(pl.temas.size()), pl.titulo));
    bajarTodoTarea(pl);
}

QCoro::Task<> Cola::bajarTodoTarea(PlaylistVireluna pl)
{
    QPointer<Cola> yo(this);
    QList<int> todos(pl.temas.size());
    std::iota(todos.begin(), todos.end(), 0);
    const QList<Tema> hallados = co_await resolverEnOrden(pl, todos);
    if (!yo)
        co_return;
    // Whatever was found is downloaded, even if the connection dropped halfway; the notices are
    // for an empty result only.
    if (hallados.isEmpty() && sinRed())
        m_avisos.setAviso(textoSinRed());
    else if (hallados.isEmpty())
        m_avisos.setAviso(L("No encontré los temas de «%@».", pl.titulo));
    else
        m_vecinos.bajarVarios(hallados, pl.titulo);
}

void Cola::todoALaColaVDJ(const PlaylistVireluna& pl, const std::optional<QList<int>>& solo)
{
    QList<int> indices;
    // No value means the whole list, while an empty list of indices is taken literally and selects
    // nothing.
    if (solo) {
        indices = *solo;
    } else {
        indices.resize(pl.temas.size());
        std::iota(indices.begin(), indices.end(), 0);
    }
    m_avisos.setNota(
        L("Buscando los %lld temas de «%@» para la cola…", static_cast<qint64>(indices.size()), pl.titulo));
    colaVDJTarea(pl, indices);
}

QCoro::Task<> Cola::colaVDJTarea(PlaylistVireluna pl, QList<int> indices)
{
    QPointer<Cola> yo(this);
    const QList<Tema> hallados = co_await resolverEnOrden(pl, indices);
    if (!yo)
        co_return;
    // Offline the songs not searched are not missing: nothing is sent until they can be.
    if (hallados.size() < indices.size() && sinRed()) {
        m_avisos.setAviso(textoSinRed());
        co_return;
    }
    // The last argument is the number of songs not found: 10 asked for and 8 found gives 2.
    m_vecinos.aLaColaVDJ(hallados, pl.titulo, static_cast<int>(indices.size() - hallados.size()));
}
