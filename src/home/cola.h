#pragma once

#include "player/reproductor.h"
#include "records/playlistvireluna.h"
#include "records/tema.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <optional>

class Avisos;

// The one house play queue: plays a house playlist (songs known by title and artist only) through
// the main player. It keeps the order and the position, resolves an item to a track only when it is
// needed and remembers it for the run, and drives the player through its two hooks (the next track,
// the track to preload); after a crossfade the player tells it that it moved one step. Beside playing
// it resolves a whole playlist in the background, loads an item's other versions, downloads a
// playlist into a folder named after it and sends it to VirtualDJ's queue; those runs go on to their
// end after the member leaves the playlist. Main thread only; nothing is kept on disk.
class Cola : public QObject, public Reproductor::AvanceCola
{
    Q_OBJECT
    Q_PROPERTY(std::optional<PlaylistVireluna> pl READ pl NOTIFY plChanged)
    Q_PROPERTY(QList<int> orden READ orden NOTIFY ordenChanged)
    Q_PROPERTY(int pos READ pos NOTIFY posChanged)
    Q_PROPERTY(std::optional<qint64> buscando READ buscando NOTIFY buscandoChanged)
    Q_PROPERTY(bool aleatorio READ aleatorio NOTIFY ordenChanged)
public:
    // What the queue takes from the catalogue, the downloads and VirtualDJ's queue.
    class Vecinos
    {
    public:
        virtual ~Vecinos() = default;
        // The song's original audio, or nothing when no step of the search finds it.
        virtual QCoro::Task<std::optional<Tema>> resolver(TopItem item) = 0;
        // The song's other versions, without `sin`.
        virtual QCoro::Task<QList<Tema>> variaciones(TopItem item, std::optional<Tema> sin) = 0;
        // Downloads the tracks into a folder named `carpeta` (made one safe name there).
        virtual void bajarVarios(const QList<Tema>& temas, const QString& carpeta) = 0;
        // Adds the tracks at the end of VirtualDJ's queue and reports the outcome.
        virtual void aLaColaVDJ(const QList<Tema>& temas, const QString& de, int sinEncontrar) = 0;
    };

    static Cola& shared();
    Cola(Reproductor& reproductor, Avisos& avisos, Vecinos& vecinos, QObject* parent = nullptr);

    // Item key: the playlist's id, "|", the item's index in its items.
    static QString clave(const PlaylistVireluna& pl, qsizetype i);

    const std::optional<PlaylistVireluna>& pl() const { return m_pl; }
    const QList<int>& orden() const { return m_orden; }
    int pos() const { return m_pos; }
    // The id (not the index) of the item whose track is being searched for playing.
    const std::optional<qint64>& buscando() const { return m_buscando; }
    bool aleatorio() const { return m_aleatorio; }
    const QHash<QString, Tema>& resueltos() const { return m_resueltos; }
    const QSet<QString>& sinEncontrar() const { return m_sinEncontrar; }
    const QHash<QString, QList<Tema>>& variaciones() const { return m_variaciones; }
    bool resolviendo(const QString& idPlaylist) const { return m_resolviendo.contains(idPlaylist); }

    // Plays the playlist from item `desde` (0 ≤ desde ≤ items): in order, going round to the start,
    // or shuffled with `desde` first unless it is 0.
    void tocar(const PlaylistVireluna& pl, int desde, bool aleatorio);
    // Plays one version of item `i` at once; the queue goes on after that item.
    void tocarVariacion(const PlaylistVireluna& pl, int i, const Tema& tema);
    // The player's next track: true when the queue moved on.
    bool avanzar();
    // The track to preload: the next item's, resolved.
    QCoro::Task<std::optional<Tema>> proximo();
    // The player crossfaded into the preloaded track: one step on, nothing played.
    void marcarAvance() override;
    // The item's track, resolved once per run when found.
    QCoro::Task<std::optional<Tema>> buscar(PlaylistVireluna pl, int i);
    // The item's track when already resolved; never searches.
    std::optional<Tema> resuelto(const PlaylistVireluna& pl, int i) const;
    // Resolves every item not resolved yet, one after another; one run per playlist at a time.
    void resolverTodos(const PlaylistVireluna& pl);
    // Loads the item's other versions, once per run.
    void cargarVariaciones(const PlaylistVireluna& pl, int i);
    // Downloads the playlist's tracks into a folder named after it.
    void bajarTodo(const PlaylistVireluna& pl);
    // Sends the given items (all when none are given), in that order, to VirtualDJ's queue.
    void todoALaColaVDJ(const PlaylistVireluna& pl, const std::optional<QList<int>>& solo = std::nullopt);

Q_SIGNALS:
    void plChanged();
    void ordenChanged();
    void posChanged();
    void buscandoChanged();
    void resueltosChanged();
    void variacionesChanged();

private:
    void setPos(int pos);
    void setBuscando(const std::optional<qint64>& v);
    void ponerOrden(const PlaylistVireluna& pl, QList<int> orden, bool aleatorio);
    void engancharse();
    bool enganchada() const;
    void sonar();
    QCoro::Task<> sonarTarea(quint64 busqueda, PlaylistVireluna pl, QString titulo, OrigenSonido origen);
    QCoro::Task<QList<Tema>> resolverEnOrden(PlaylistVireluna pl, QList<int> indices);
    QCoro::Task<> resolverTodosTarea(PlaylistVireluna pl);
    QCoro::Task<> variacionesTarea(PlaylistVireluna pl, int i);
    QCoro::Task<> bajarTodoTarea(PlaylistVireluna pl);
    QCoro::Task<> colaVDJTarea(PlaylistVireluna pl, QList<int> indices);
    static OrigenSonido origenDe(const PlaylistVireluna& pl);
    static QCoro::Task<std::optional<Tema>> proximoDe(QPointer<Cola> cola);

    Reproductor& m_rep;
    Avisos& m_avisos;
    Vecinos& m_vecinos;

    std::optional<PlaylistVireluna> m_pl;
    QList<int> m_orden;
    int m_pos = 0;
    std::optional<qint64> m_buscando;
    bool m_aleatorio = false;
    QHash<QString, Tema> m_resueltos;
    QSet<QString> m_sinEncontrar;
    QHash<QString, QList<Tema>> m_variaciones;
    QSet<QString> m_resolviendo;
    // Each playing search's number: only the newest plays, skips or clears `buscando`.
    quint64 m_busqueda = 0;
    // Each order's number: a preload found for a replaced order is not handed to the player.
    quint64 m_generacion = 0;
};
