// The playlists kept available without internet: which tracks a run fetches, in which order and how
// many at a time, its progress, the outcome note, and the files sent to the trash when the member
// switches it off. The M3U and VirtualDJ exports are in copiasplaylists_exportar.cpp.
#include "playlists/copiasplaylists.h"

#include "app/avisos.h"
#include "app/idioma.h"
#include "app/red.h"
#include "base/anotar.h"
#include "base/programa.h"
#include "base/reloj.h"
#include "playlists/cupotandas.h"

#include <QPointer>

// One run of a playlist: its queue (the tracks missing when it started), taken from the front.
struct CopiasPlaylists::Tanda
{
    QString id;
    QUuid token;
    bool callado = false;
    // The name at the start, for the note of a playlist deleted meanwhile.
    QString nombre;
    QList<Tema> cola;
    qsizetype siguiente = 0;
    // Set by the third failure in a row or a failure without network: nothing more is launched.
    bool parar = false;
    int fallosSeguidos = 0;
    // Keys this run downloaded anew.
    QStringList nuevas;
    // Tracks launched and not yet handled.
    int activos = 0;
};

CopiasPlaylists& CopiasPlaylists::shared()
{
    return Programa::de<CopiasPlaylists>();
}

CopiasPlaylists::CopiasPlaylists(MisPlaylists& mis, Descargas& dl, Red& red, CupoTandas& cupo, QObject* parent)
    : QObject(parent), m_mis(mis), m_dl(dl), m_red(red), m_cupo(cupo)
{
    // A track waiting for a cancelled download of its own to be torn down looks again once the
    // manager has finished its bookkeeping of the change, from the event loop.
    connect(&m_dl, &Descargas::enCursoChanged, this, [this] {
        if (m_cambioEnCurso.cuantas() > 0)
            QMetaObject::invokeMethod(this, [this] { m_cambioEnCurso.despertar(); }, Qt::QueuedConnection);
    });
}

CopiasPlaylists::~CopiasPlaylists() = default;

void CopiasPlaylists::setNota(const QString& nota)
{
    m_dl.avisos().setNota(nota);
}

bool CopiasPlaylists::viva(const QString& id, const QUuid& token) const
{
    const auto it = m_tandaViva.constFind(id);
    return it != m_tandaViva.cend() && *it == token;
}

// --- Switching on and off -------------------------------------------------------------------------

bool CopiasPlaylists::esSinInternet(const QString& id) const
{
    return m_mis.sinInternet().contains(id);
}

void CopiasPlaylists::activarSinInternet(const QString& id)
{
    if (!m_mis.playlist(id) || esSinInternet(id))
        return;
    m_mis.m_disco.sinInternet.insert(id, {});
    Q_EMIT m_mis.sinInternetChanged();
    m_mis.guardar();
    bajarLoQueFalta(id, false);
}

void CopiasPlaylists::desactivarSinInternet(const QString& id, bool borrarArchivos)
{
    cancelarTanda(id);
    const auto it = m_mis.m_disco.sinInternet.constFind(id);
    if (it == m_mis.m_disco.sinInternet.cend())
        return;
    const QStringList bajadas = it->bajadas;
    m_mis.m_disco.sinInternet.erase(it);
    Q_EMIT m_mis.sinInternetChanged();
    m_mis.guardar();
    if (!borrarArchivos) {
        setNota(L("Ya no está disponible sin internet. Los archivos se quedan en tu disco."));
        return;
    }
    // Only files this playlist's runs brought, and that no other playlist holds or brought.
    QSet<QString> quedan;
    for (const MisPlaylists::Offline& o : m_mis.sinInternet())
        quedan.unite(QSet<QString>(o.bajadas.cbegin(), o.bajadas.cend()));
    for (const MiPlaylist& p : m_mis.lista()) {
        if (p.id == id)
            continue;
        for (const Tema& t : p.temas)
            quedan.insert(t.clave());
    }
    QStringList candidatas;
    for (const QString& clave : bajadas) {
        if (!quedan.contains(clave))
            candidatas << clave;
    }
    const int movidas = candidatas.isEmpty() ? 0 : m_dl.aLaPapelera(candidatas);
    anotar(QStringLiteral("Sin internet apagado, ") + QString::number(movidas) + QStringLiteral(" a la papelera: ") + id);
    setNota(movidas > 0 ? L("%lld archivos a la Papelera.", movidas)
                        : L("No había archivos que quitar (los usa otra playlist o ya no estaban)."));
}

void CopiasPlaylists::alVolverLaRed(bool soloBajar)
{
    if (!soloBajar)
        m_mis.sincronizar();
    const QList<QString> ids = m_mis.sinInternet().keys();
    for (const QString& id : ids) {
        const auto p = m_mis.playlist(id);
        if (p && !m_mis.faltan(*p).isEmpty())
            bajarLoQueFalta(id, true);
    }
}

// --- Runs -----------------------------------------------------------------------------------------

void CopiasPlaylists::bajarLoQueFalta(const QString& id, bool callado)
{
    const auto p = m_mis.playlist(id);
    if (!p)
        return;
    if (m_mis.progreso().contains(id)) {
        m_otraVez.insert(id);
        return;
    }
    QList<Tema> faltan = m_mis.faltan(*p);
    if (faltan.isEmpty()) {
        if (const auto o = m_mis.m_disco.sinInternet.find(id); o != m_mis.m_disco.sinInternet.end()) {
            o->ultima = Reloj::actual().ahora();
            Q_EMIT m_mis.sinInternetChanged();
            m_mis.guardar();
        }
        if (!callado)
            setNota(L("Ya tienes en tu disco todo lo de «%@».", p->nombre));
        return;
    }
    if (!m_red.conectada()) {
        // Nothing is remembered: the network's return takes up the offline playlists.
        if (!callado)
            setNota(L("Sin internet: se bajan al volver la red."));
        return;
    }
    auto tanda = std::make_shared<Tanda>();
    tanda->id = id;
    tanda->token = QUuid::createUuid();
    tanda->callado = callado;
    tanda->nombre = p->nombre;
    tanda->cola = std::move(faltan);
    m_tandaViva.insert(id, tanda->token);
    m_mis.m_progreso.insert(id, {0, static_cast<int>(tanda->cola.size()), 0});
    Q_EMIT m_mis.progresoChanged();
    // At most two of the run's own tracks at a time; each finished one launches the next.
    lanzar(tanda);
    lanzar(tanda);
}

void CopiasPlaylists::lanzar(const std::shared_ptr<Tanda>& tanda)
{
    if (tanda->parar || !viva(tanda->id, tanda->token) || tanda->siguiente >= tanda->cola.size())
        return;
    ++tanda->activos;
    hijo(tanda, tanda->cola.at(tanda->siguiente++));
}

QCoro::Task<> CopiasPlaylists::hijo(std::shared_ptr<Tanda> tanda, Tema tema)
{
    QPointer<CopiasPlaylists> yo(this);
    // Started from the event loop, so a track that ends at once is never handled inside the call
    // that launched it, and a long run never nests.
    co_await aparcar([](std::coroutine_handle<> mango) { reanudarLuego(mango); });
    if (!yo)
        co_return;
    const Descargas::DeTanda r = co_await bajarEnTanda(tanda->id, tanda->token, tema);
    if (!yo)
        co_return;
    alTerminarHijo(tanda, tema, r);
}

QCoro::Task<Descargas::DeTanda> CopiasPlaylists::bajarEnTanda(QString id, QUuid token, Tema tema)
{
    QPointer<CopiasPlaylists> yo(this);
    // Given back when this returns, whichever way: the oldest track waiting gets it then.
    const Turnos::Turno turno = co_await m_cupo.tomar();
    if (!yo)
        co_return Descargas::DeTanda{};
    const QString clave = tema.clave();
    // A cancelled download of this track still being torn down would meet this one's file.
    while (viva(id, token) && m_dl.cancelando(clave)) {
        co_await m_cambioEnCurso;
        if (!yo)
            co_return Descargas::DeTanda{};
    }
    if (!viva(id, token))
        co_return Descargas::DeTanda{};
    Descargas::DeTanda r;
    if (!m_dl.ruta(tema) && !m_dl.enCurso().contains(clave)) {
        m_enVuelo[id].insert(clave);
        r = co_await m_dl.bajarDeTanda(tema);
        if (!yo)
            co_return r;
        if (const auto it = m_enVuelo.find(id); it != m_enVuelo.end())
            it->remove(clave);
    } else {
        // Already on disk, or another download brings it: waited for, never taken as this run's.
        r = co_await m_dl.bajarDeTanda(tema);
    }
    co_return r;
}

void CopiasPlaylists::alTerminarHijo(const std::shared_ptr<Tanda>& tanda, const Tema& tema,
                                     const Descargas::DeTanda& r)
{
    --tanda->activos;
    // A cancelled or replaced run's results change nothing.
    if (viva(tanda->id, tanda->token)) {
        const auto progreso = m_mis.m_progreso.find(tanda->id);
        if (!r.url) {
            if (progreso != m_mis.m_progreso.end())
                ++progreso->fallos;
            ++tanda->fallosSeguidos;
            // The third failure in a row, or any while the network is down, launches nothing more;
            // what is left stays missing until the next request.
            if (tanda->fallosSeguidos <= 2 && m_red.conectada())
                lanzar(tanda);
            else
                tanda->parar = true;
        } else {
            if (progreso != m_mis.m_progreso.end())
                ++progreso->hechos;
            if (r.nueva) {
                const QString clave = tema.clave();
                tanda->nuevas << clave;
                const auto o = m_mis.m_disco.sinInternet.find(tanda->id);
                if (o != m_mis.m_disco.sinInternet.end() && !o->bajadas.contains(clave)) {
                    o->bajadas << clave;
                    Q_EMIT m_mis.sinInternetChanged();
                    m_mis.guardar();
                }
            }
            tanda->fallosSeguidos = 0;
            lanzar(tanda);
        }
        Q_EMIT m_mis.progresoChanged();
    }
    if (tanda->activos == 0)
        terminar(*tanda);
}

void CopiasPlaylists::terminar(const Tanda& tanda)
{
    // A cancel, or the run started after it, owns the state: this one ends silently.
    if (!viva(tanda.id, tanda.token))
        return;
    const QString& id = tanda.id;
    m_tandaViva.remove(id);
    m_enVuelo.remove(id);
    const MisPlaylists::Progreso hecho = m_mis.m_progreso.take(id);
    Q_EMIT m_mis.progresoChanged();

    if (const auto o = m_mis.m_disco.sinInternet.find(id); o != m_mis.m_disco.sinInternet.end()) {
        for (const QString& clave : tanda.nuevas) {
            if (!o->bajadas.contains(clave))
                o->bajadas << clave;
        }
        if (hecho.fallos == 0)
            o->ultima = Reloj::actual().ahora();
        Q_EMIT m_mis.sinInternetChanged();
    }
    m_mis.guardar();

    const auto p = m_mis.playlist(id);
    const QString nombre = p ? p->nombre : tanda.nombre;
    // Quiet runs too: VirtualDJ's copy follows what is on disk now.
    QString enVirtualDJ;
    if (p && Descargas::virtualDJInstalado() && m_dl.playlistVirtualDJ(p->nombre, p->temas) > 0)
        enVirtualDJ = L(" En VirtualDJ → Playlists → «VRLN - %@».", nombre);
    anotar(QStringLiteral("Sin internet «") + nombre + QStringLiteral("»: ") + QString::number(hecho.hechos)
           + QStringLiteral(" de ") + QString::number(hecho.total) + QStringLiteral(", ")
           + QString::number(hecho.fallos) + QStringLiteral(" fallidas"));
    if (!tanda.callado || hecho.fallos > 0) {
        QString nota = L("✓ «%@»: bajadas %lld de %lld.", nombre, hecho.hechos, hecho.total);
        if (hecho.fallos > 0)
            nota += L(" %lld no: %@", hecho.fallos, m_dl.ultimoFallo().value_or(L("intenta otra vez.")));
        setNota(nota + enVirtualDJ);
    }
    if (m_otraVez.remove(id))
        bajarLoQueFalta(id, true);
}

void CopiasPlaylists::cancelarTanda(const QString& id)
{
    m_tandaViva.remove(id);
    m_otraVez.remove(id);
    if (m_mis.m_progreso.remove(id))
        Q_EMIT m_mis.progresoChanged();
    // A download another playlist's run started too goes on.
    QSet<QString> claves = m_enVuelo.take(id);
    for (const QSet<QString>& otras : std::as_const(m_enVuelo))
        claves.subtract(otras);
    if (!claves.isEmpty())
        m_dl.cancelar(claves);
}
