/*
 * Loads the home page's tracks, chart, playlists and stores, and holds the stateless helpers that
 * shape them for display. A visit number ties the loads together: cargar() raises it and keeps a
 * copy, and after a wait the copy is compared with the member before a result is stored or
 * signalled. cargarTiendas() only reads the number, so it belongs after the cargar() of its visit;
 * one begun while the stores load discards them.
 */
#include "home/datosinicio.h"

#include "app/idioma.h"
#include "catalogue/catalogo.h"
#include "home/lonuevo.h"

#include <QPointer>

#include <algorithm>
#include <utility>

DatosInicio::DatosInicio(Catalogo& catalogo, LoNuevo& nuevo, QObject* parent)
    : QObject(parent), m_catalogo(catalogo), m_nuevo(nuevo)
{
}

QCoro::Task<> DatosInicio::cargar()
{
    const quint64 visita = ++m_visita;
    QPointer<DatosInicio> yo(this);
    // A visit after a failed chart tries again: it is loading, not failed, until it ends.
    if (std::exchange(m_topFallo, false))
        Q_EMIT topChanged();
    // All four start before the first is awaited: they run at the same time.
    QCoro::Task<QList<Tema>> hot = m_catalogo.temasDePool(QStringLiteral("@hot"), std::nullopt, kHot);
    QCoro::Task<QList<TopItem>> top = m_catalogo.topLatino();
    QCoro::Task<bool> lista = m_nuevo.cargar();
    QCoro::Task<> semanas = m_nuevo.cargarSemana();

    QList<Tema> temas = co_await hot;
    // The pointer is tested first: once the object is gone, m_visita can no longer be read.
    if (!yo || visita != m_visita)
        co_return;
    m_hot = std::move(temas);
    Q_EMIT hotChanged();

    QList<TopItem> items = co_await top;
    if (!yo || visita != m_visita)
        co_return;
    m_top = std::move(items);
    // An empty list is the only sign of failure read here, and by now it has replaced the chart of
    // the visit before.
    m_topFallo = m_top.isEmpty();
    Q_EMIT topChanged();

    // The bool is not looked at, so cargado() says that the loads ended, not that they succeeded.
    co_await lista;
    co_await semanas;
    if (!yo || visita != m_visita)
        co_return;
    Q_EMIT cargado();
}

QCoro::Task<> DatosInicio::cargarTiendas()
{
    const quint64 visita = m_visita;
    QPointer<DatosInicio> yo(this);
    const QList<GrupoExplorar> grupos = co_await m_catalogo.explorar(QStringLiteral("tiendas"));
    if (!yo || visita != m_visita)
        co_return;
    m_tiendas = conNovedades(grupos);
    Q_EMIT tiendasChanged();
}

PlaylistVireluna DatosInicio::plTop() const
{
    return plTop(m_top);
}

PlaylistVireluna DatosInicio::plTop(const QList<TopItem>& top)
{
    PlaylistVireluna pl;
    pl.id = QStringLiteral("top50");
    pl.titulo = QStringLiteral("Top 50 Latino");
    pl.sub = L("Lo más escuchado de la música latina esta semana");
    pl.temas = top;
    return pl;
}

int DatosInicio::indiceTop(const TopItem& item)
{
    // Id 1 gives index 0 and id 20 gives 19; an id of 0 would give -1 and is raised to 0.
    return static_cast<int>(std::max<qint64>(0, item.id - 1));
}

QList<GrupoExplorar> DatosInicio::conNovedades(const QList<GrupoExplorar>& grupos)
{
    QList<GrupoExplorar> hay;
    for (const GrupoExplorar& g : grupos) {
        if (g.nuevos > 0)
            hay.append(g);
        // Tested after the append, so the scan ends with the 14th store kept and leaves the later
        // groups unread.
        if (hay.size() == kTiendas)
            break;
    }
    return hay;
}

DatosInicio::Copias DatosInicio::copias(const QList<PlaylistVireluna>& lista)
{
    Copias c;
    for (const PlaylistVireluna& pl : lista) {
        const bool apple = pl.fuente.contains(QStringLiteral("apple"), Qt::CaseInsensitive);
        const bool spotify = pl.fuente.contains(QStringLiteral("spotify"), Qt::CaseInsensitive);
        if (apple)
            c.apple.append(pl);
        if (spotify)
            c.spotify.append(pl);
        if (!apple && !spotify)
            c.otras.append(pl);
    }
    return c;
}

std::optional<PlaylistVireluna> DatosInicio::buscar(const QString& id, const QList<PlaylistVireluna>& semanas,
                                                    const QList<PlaylistVireluna>& lista,
                                                    const QList<PlaylistVireluna>& propias)
{
    // Pointers spare copying the three lists into the braces. An id found in both the weekly and
    // the service's lists gives the weekly playlist.
    for (const QList<PlaylistVireluna>* grupo : {&semanas, &lista, &propias})
        for (const PlaylistVireluna& pl : *grupo)
            if (pl.id == id)
                return pl;
    return std::nullopt;
}
