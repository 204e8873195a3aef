/*
 * Lends the DJ community to the companion's browser, to in-order playing and to section names,
 * through small interfaces. Playlist and DJ records are copied field by field into the receiver's
 * shapes, and nothing is cached, so an answer shows what AreaDJs holds or fetches at that moment.
 * The adapters keep references to the objects they forward to, so these must outlive them.
 */
#include "community/adaptadores.h"

#include "base/json.h"
#include "community/areadjs.h"
#include "player/preescucha.h"
#include "player/reproductor.h"
#include "vdj/bridge/colavdj.h"

#include <QPointer>

namespace {

PlaylistDJCompa paraCompa(const PlaylistDJ& p)
{
    return PlaylistDJCompa{p.id, p.nombre, p.n, p.djNombre, p.temas};
}

QString tituloDe(const PlaylistDJ& p)
{
    return p.nombre + QStringLiteral(" · ") + p.djNombre;
}

} // namespace

void DestinoDelPrograma::cargarEnVDJ(const Tema& tema)
{
    m_pre.quizasAvisarDobleClic(tema);
    m_cola.cargar(tema, 0, false);
}

void DestinoDelPrograma::tocar(const Tema& tema, const QList<Tema>& lista, const OrigenSonido& origen)
{
    m_rep.tocar(tema, lista, false, false, origen);
}

QCoro::Task<bool> ComunidadDeCompa::cargarSeguidas()
{
    co_return co_await m_area.cargarSeguidas();
}

QList<PlaylistDJCompa> ComunidadDeCompa::seguidas() const
{
    QList<PlaylistDJCompa> r;
    for (const PlaylistDJ& p : m_area.seguidas())
        r.append(paraCompa(p));
    return r;
}

QCoro::Task<std::optional<QList<DJCompa>>> ComunidadDeCompa::todosLosDJs()
{
    const std::optional<QList<DJMini>> djs = co_await m_area.todosLosDJs();
    // No value means the service's answer could not be used; an empty list means it answered with
    // no DJs.
    if (!djs)
        co_return std::nullopt;
    QList<DJCompa> r;
    for (const DJMini& d : *djs)
        r.append(DJCompa{d.id, d.slug, d.nombre, d.nPlaylists});
    co_return r;
}

QCoro::Task<std::optional<QList<PlaylistDJCompa>>> ComunidadDeCompa::playlistsDe(QString slug)
{
    const AreaDJs::Perfil perfil = co_await m_area.perfilDe(slug);
    // The caller learns only that there is no list: the text in perfil.error is dropped here.
    if (!perfil.dj)
        co_return std::nullopt;
    QList<PlaylistDJCompa> r;
    for (const QJsonObject& o : json::objetos(perfil.dj->value(QLatin1String("playlists"))))
        r.append(paraCompa(PlaylistDJ::desde(o)));
    co_return r;
}

QCoro::Task<std::pair<std::optional<PlaylistDJCompa>, std::optional<QString>>> ComunidadDeCompa::playlist(qint64 id)
{
    // Kept before the first wait: this object may be gone by the end of it.
    QPointer<EnOrden> orden(&m_orden);
    AreaDJs::Abierta abierta = co_await m_area.playlist(id);
    if (!abierta.playlist)
        co_return std::pair{std::optional<PlaylistDJCompa>(), abierta.error};
    // The browser lists only what plays here, asking temaDisponible(), which never asks the disk.
    if (abierta.playlist->temas && orden)
        co_await orden->revisar(*abierta.playlist->temas);
    // With the order object gone the playlist is still handed over, just not reviewed. paraCompa()
    // is a free function and abierta lives in the coroutine, so this line touches no member.
    co_return std::pair{std::optional<PlaylistDJCompa>(paraCompa(*abierta.playlist)), std::optional<QString>()};
}

bool ComunidadDeCompa::temaDisponible(const Tema& tema) const
{
    return m_orden.temaDisponible(tema);
}

std::optional<QString> NombresDeDJs::nombreDe(const Seccion& seccion) const
{
    const qint64* id = seccion.como<qint64>();
    if (seccion.caso != Seccion::Caso::djPlaylist || !id)
        return std::nullopt;
    // The search covers the followed list as loaded now, so a playlist that is open but not
    // followed gets no name.
    for (const PlaylistDJ& p : m_area.seguidas()) {
        if (p.id == *id)
            return tituloDe(p);
    }
    return std::nullopt;
}
