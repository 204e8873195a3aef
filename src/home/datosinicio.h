#pragma once

#include "records/grupoexplorar.h"
#include "records/playlistvireluna.h"
#include "records/tema.h"

#include <QCoroTask>
#include <QList>
#include <QObject>

#include <optional>

class Catalogo;
class LoNuevo;

// What the home page shows beside the shared models: the pool's most-downloaded tracks, the Latin
// chart and the stores with new music. Each visit loads them again; the four start loads run at once
// and are applied in a fixed order (tracks, then chart, then the service's lists) whatever order they
// end in, so the chart never shows before the tracks. A load that ends after the page has gone, or
// after a newer visit began, changes nothing. Main thread only.
class DatosInicio : public QObject
{
    Q_OBJECT
public:
    static constexpr int kHot = 24;
    static constexpr int kTiendas = 14;
    static constexpr int kFilasTop = 20;

    DatosInicio(Catalogo& catalogo, LoNuevo& nuevo, QObject* parent = nullptr);

    const QList<Tema>& hot() const { return m_hot; }
    const QList<TopItem>& top() const { return m_top; }
    const QList<GrupoExplorar>& tiendas() const { return m_tiendas; }
    // This visit's chart load ended without items (the chart host could not be reached or answered
    // nothing); the next visit asks again.
    bool topFallo() const { return m_topFallo; }

    // The start loads; the task ends when all four have been applied (or the visit was replaced).
    QCoro::Task<> cargar();
    // The stores, independent of the start loads.
    QCoro::Task<> cargarTiendas();
    // The page went away: loads still running are dropped.
    void olvidarCargas() { ++m_visita; }

    // The chart as the house playlist the queue plays it as.
    PlaylistVireluna plTop() const;
    static PlaylistVireluna plTop(const QList<TopItem>& top);
    // The queue index of a chart item: its position counted from 1, minus one, never below 0.
    static int indiceTop(const TopItem& item);
    // The stores worth showing: those with new music, in the service's order, at most kTiendas.
    static QList<GrupoExplorar> conNovedades(const QList<GrupoExplorar>& grupos);

    // The service's playlists split by where they were copied from; one naming both shows on both
    // shelves and not among the others.
    struct Copias
    {
        QList<PlaylistVireluna> apple;
        QList<PlaylistVireluna> spotify;
        QList<PlaylistVireluna> otras;
    };
    static Copias copias(const QList<PlaylistVireluna>& lista);

    // The first playlist with the id, looked for in the weekly lists, the service's and the built-in
    // ones, in that order.
    static std::optional<PlaylistVireluna> buscar(const QString& id, const QList<PlaylistVireluna>& semanas,
                                                  const QList<PlaylistVireluna>& lista,
                                                  const QList<PlaylistVireluna>& propias);

Q_SIGNALS:
    void hotChanged();
    void topChanged();
    void tiendasChanged();
    // The four start loads of a visit have been applied.
    void cargado();

private:
    Catalogo& m_catalogo;
    LoNuevo& m_nuevo;
    QList<Tema> m_hot;
    QList<TopItem> m_top;
    QList<GrupoExplorar> m_tiendas;
    bool m_topFallo = false;
    quint64 m_visita = 0;
};
