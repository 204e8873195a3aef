// The two-way sync of the member's playlists with the account's copy on the service: one pass
// fetches the service's list, sends the deletions made here, merges, uploads what changed here and
// saves. Passes run one at a time; an edit asks for one 1.5 s after the last one.
#include "misplaylists.h"

#include "app/avisos.h"
#include "app/cuenta.h"
#include "app/idioma.h"
#include "app/red.h"
#include "base/deflate.h"
#include "base/enfondo.h"
#include "base/json.h"
#include "base/reloj.h"
#include "catalogue/descargas.h"

#include <QCoroFuture>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtConcurrent/QtConcurrentRun>

namespace {

const QString kLista = QStringLiteral("/app/mis-playlists");
const QString kBorrar = QStringLiteral("/app/mis-playlists/borrar");
const QString kGuardar = QStringLiteral("/app/mis-playlists/guardar");

// The fields of each request, built outside co_await: GCC 12 mishandles string literals in braced
// lists inside one.
Campos camposLista()
{
    return {{QStringLiteral("v"), QStringLiteral("1")}};
}

Campos camposBorrar(const QString& id)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("v"), QStringLiteral("1")}};
}

Campos camposGuardar(const QString& z)
{
    return {{QStringLiteral("v"), QStringLiteral("1")}, {QStringLiteral("z"), z}};
}

// The upload's "z": the record as compact JSON, raw DEFLATE, standard Base64.
std::optional<QString> empaquetar(const MiPlaylist& p)
{
    const QByteArray comprimido = comprimirDeflate(QJsonDocument(p.salida()).toJson(QJsonDocument::Compact));
    if (comprimido.isEmpty())
        return std::nullopt;
    return QString::fromLatin1(comprimido.toBase64());
}

} // namespace

struct MisPlaylists::Subida
{
    int estado = 0;
    QJsonObject respuesta;
};

// --- When passes run --------------------------------------------------------------------------------

void MisPlaylists::programarSinc()
{
    // A newer edit replaces the wait that has not ended yet.
    sincronizarTrasEditar(++m_tareaSinc);
}

QCoro::Task<> MisPlaylists::sincronizarTrasEditar(quint64 generacion)
{
    QPointer<MisPlaylists> yo(this);
    const bool cumplida = co_await Reloj::actual().esperar(kTrasEditar);
    if (!cumplida)
        co_return;
    if (!yo || yo->m_tareaSinc != generacion)
        co_return;
    co_await yo->sincronizar();
}

QCoro::Task<> MisPlaylists::sincronizarCada()
{
    QPointer<MisPlaylists> yo(this);
    for (;;) {
        const bool cumplida = co_await Reloj::actual().esperar(kCadaSinc);
        if (!cumplida)
            co_return;
        if (!yo)
            co_return;
        // Each tick on its own: a slow pass never delays the next tick.
        yo->sincronizar();
    }
}

QCoro::Task<> MisPlaylists::sincronizar()
{
    QPointer<MisPlaylists> yo(this);
    // Until the file is read there is nothing to compare with.
    co_await esperarCarga();
    if (!yo || !m_sesion.dentro() || !m_red.conectada())
        co_return;
    if (m_sincronizando) {
        m_otraSinc = true;
        while (yo && yo->m_sincronizando)
            co_await yo->m_finSinc;
        co_return;
    }
    setSincronizando(true);
    m_otraSinc = false;
    co_await sincronizarUnaVez();
    if (!yo)
        co_return;
    while (m_otraSinc && m_red.conectada()) {
        m_otraSinc = false;
        co_await sincronizarUnaVez();
        if (!yo)
            co_return;
    }
    setSincronizando(false);
    m_finSinc.despertar();
}

// --- One pass -------------------------------------------------------------------------------------

QCoro::Task<> MisPlaylists::sincronizarUnaVez()
{
    QPointer<MisPlaylists> yo(this);
    const Cuenta::Resultado listado = co_await m_sesion.post(kLista, camposLista());
    if (!yo || listado.estado != 200)
        co_return;
    const QJsonValue playlists = listado.respuesta.value(QLatin1String("playlists"));
    if (!playlists.isArray())
        co_return;
    const QJsonArray servicio = playlists.toArray();
    if (std::any_of(servicio.begin(), servicio.end(), [](const QJsonValue& v) { return !v.isObject(); }))
        co_return;

    // Another account's playlists are set aside whole before this account's fill the store, so one
    // account's playlists never reach the other. Without a copy nothing changes.
    if (const auto usuario = entero(listado.respuesta.value(QLatin1String("usuario")))) {
        if (m_disco.cuenta && *m_disco.cuenta != *usuario) {
            const bool apartada = co_await apartarCuenta(*m_disco.cuenta);
            if (!yo || !apartada)
                co_return;
            QSet<QString> ids(m_disco.sinInternet.keyBegin(), m_disco.sinInternet.keyEnd());
            for (const MiPlaylist& p : std::as_const(m_disco.lista))
                ids.insert(p.id);
            for (const QString& id : std::as_const(ids))
                cancelarTanda(id);
            m_disco.lista.clear();
            m_disco.borradas.clear();
            m_disco.sinInternet.clear();
            publicarLista();
            Q_EMIT sinInternetChanged();
        }
        m_disco.cuenta = *usuario;
    }

    // The service's copy of each id; a later one with the same id wins.
    QHash<QString, MiPlaylist::DelServicio> mapa;
    for (const QJsonValue& v : servicio) {
        if (auto s = MiPlaylist::desde(v.toObject()))
            mapa.insert(s->playlist.id, std::move(*s));
    }

    // Deletions made here. No network stops them; any other failure keeps the id for next time.
    const QSet<QString> borradas = m_disco.borradas;
    for (const QString& id : borradas) {
        const Cuenta::Resultado r = co_await m_sesion.post(kBorrar, camposBorrar(id));
        if (!yo)
            co_return;
        if (r.estado == 200)
            m_disco.borradas.remove(id);
        else if (r.estado == 0)
            break;
    }

    // The merge.
    for (auto it = mapa.cbegin(); it != mapa.cend(); ++it) {
        const QString& id = it.key();
        const MiPlaylist& s = it->playlist;
        const qsizetype i = indice(id);
        if (i < 0) {
            // Deleted on the service, or deleted here (confirmed in this pass or not yet).
            if (!it->borrada && !m_disco.borradas.contains(id) && !borradas.contains(id))
                m_disco.lista.append(s);
            continue;
        }
        MiPlaylist& l = m_disco.lista[i];
        if (it->borrada) {
            // Edited here after the service deleted it: it stays, and the upload brings it back.
            if (l.pendiente && l.actualizada > s.actualizada)
                continue;
            cancelarTanda(id);
            m_disco.lista.removeAt(i);
            if (m_disco.sinInternet.remove(id))
                Q_EMIT sinInternetChanged();
        } else if (l.pendiente && !(s.actualizada > l.actualizada)) {
            l.crate = s.crate;
            l.curador = s.curador;
            l.subida = true;
        } else {
            QSet<QString> antes;
            for (const Tema& t : std::as_const(l.temas))
                antes.insert(t.clave());
            const bool nuevas =
                std::any_of(s.temas.cbegin(), s.temas.cend(), [&antes](const Tema& t) { return !antes.contains(t.clave()); });
            l = s;
            if (nuevas && m_disco.sinInternet.contains(id))
                bajarLoQueFalta(id);
        }
    }

    // Uploaded once and now missing from the service: uploaded again.
    for (MiPlaylist& p : m_disco.lista) {
        if (p.subida && !mapa.contains(p.id)) {
            p.pendiente = true;
            p.subida = false;
        }
    }
    publicarLista();

    // Uploads, one after another, matched back to the current list by id.
    const QList<MiPlaylist> porSubir = m_disco.lista;
    for (const MiPlaylist& p : porSubir) {
        if (!p.pendiente)
            continue;
        const std::optional<Subida> r = co_await subir(p);
        if (!yo)
            co_return;
        if (!r)
            break;
        const qsizetype i = indice(p.id);
        if (i < 0) {
            // Deleted during the upload: another pass sends the deletion.
            m_disco.borradas.insert(p.id);
            m_otraSinc = true;
            continue;
        }
        if (r->estado == 200) {
            const auto guardada = MiPlaylist::desde(r->respuesta.value(QLatin1String("playlist")).toObject());
            if (!guardada)
                continue;
            MiPlaylist& l = m_disco.lista[i];
            if (json::booleano(r->respuesta, QLatin1String("viejo")).value_or(false)) {
                l = guardada->playlist;
            } else {
                l.crate = guardada->playlist.crate;
                l.curador = guardada->playlist.curador;
                l.subida = true;
                // An edit during the upload keeps it pending for the next pass.
                if (l.actualizada == p.actualizada)
                    l.pendiente = false;
            }
            publicarLista();
        } else if (r->estado == 429) {
            m_dl.avisos().setNota(json::texto(r->respuesta, QLatin1String("message"))
                                      .value_or(L("Llegaste al máximo de playlists en tu cuenta.")));
            break;
        }
    }

    m_disco.ultimaSinc = Reloj::actual().ahora();
    Q_EMIT ultimaSincChanged();
    guardar();
}

QCoro::Task<std::optional<MisPlaylists::Subida>> MisPlaylists::subir(MiPlaylist p)
{
    QPointer<MisPlaylists> yo(this);
    // Encoding and compressing a long playlist is work for another thread.
    QFuture<std::optional<QString>> paquete = QtConcurrent::run(&enFondo(), [p] { return empaquetar(p); });
    const std::optional<QString> z = co_await paquete;
    if (!yo || !z)
        co_return std::nullopt;
    const Cuenta::Resultado r = co_await m_sesion.post(kGuardar, camposGuardar(*z));
    if (r.estado == 0)
        co_return std::nullopt;
    co_return Subida{r.estado, r.respuesta};
}
