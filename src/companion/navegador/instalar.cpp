/*
 * Creates the objects of the companion's browser in the program and joins them to the rest. The
 * order in instalar follows the references the constructors take: the neighbours come before the
 * list, and the list before the reader of its chosen row, which is then connected to Modo. Between
 * the list and the program stands an adapter that mostly forwards calls; its own work is turning a
 * disconnected bridge or an unknown playlist into nothing, and reading a track's energy on a
 * background pool.
 */
#include "companion/navegador/instalar.h"

#include "app/cuenta.h"
#include "app/preferencias.h"
#include "base/enfondo.h"
#include "base/programa.h"
#include "catalogue/catalogo.h"
#include "companion/modo.h"
#include "companion/navegador/arbolcompa.h"
#include "companion/navegador/listacompa.h"
#include "console/arrastrecompa.h"
#include "home/cola.h"
#include "home/favoritosexplorar.h"
#include "home/lonuevo.h"
#include "playlists/misplaylists.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/library/mivirtualdj.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace partes::navegadorCompa {

namespace {

// The list's neighbours in the program: the bridge's decks, the house queue and the member's playlists.
class VecinosDeLaLista final : public ListaCompa::Vecinos
{
public:
    VecinosDeLaLista(PuenteVDJ& puente, Cola& cola, MisPlaylists& mias, MiVirtualDJ& biblioteca)
        : m_puente(puente), m_cola(cola), m_mias(mias), m_biblioteca(biblioteca)
    {
    }
    std::optional<EstadoVDJ> estadoVDJ() const override
    {
        // The bridge's state is passed on only while connected; otherwise the list gets nothing
        // rather than the last state held.
        return m_puente.conectado() ? std::optional<EstadoVDJ>(m_puente.estado()) : std::nullopt;
    }
    void resolverTodos(const PlaylistVireluna& pl) override { m_cola.resolverTodos(pl); }
    std::optional<Tema> resuelto(const PlaylistVireluna& pl, int i) const override { return m_cola.resuelto(pl, i); }
    QList<QList<Tema>> misPlaylists() const override
    {
        QList<QList<Tema>> r;
        for (const MiPlaylist& p : m_mias.lista())
            r << p.temas;
        return r;
    }
    std::optional<QList<Tema>> miPlaylist(const QString& id) const override
    {
        const std::optional<MiPlaylist> p = m_mias.playlist(id);
        // Nothing means that no playlist has this id; a playlist without tracks gives an empty
        // list instead.
        return p ? std::optional<QList<Tema>>(p->temas) : std::nullopt;
    }

    bool bibliotecaActiva() const override { return MiVirtualDJ::activo(); }
    QCoro::Task<QPair<QList<Tema>, qint64>> buscar(QString q, FiltroVDJ filtro, OrdenVDJ orden, int limite,
                                                  bool sinKaraoke) override
    {
        return m_biblioteca.buscar(std::move(q), filtro, orden, limite, sinKaraoke);
    }
    QCoro::Task<QList<Tema>> compatibles(double bpm, double tol) override { return m_biblioteca.compatibles(bpm, tol); }
    QCoro::Task<qint64> energia(QString ruta) override
    {
        // The index is read off the main thread, and only for that one exact path.
        return energiaDe(std::move(ruta));
    }

private:
    // Static and given the path by value, so that after the wait it depends on neither this object
    // nor the caller's string.
    static QCoro::Task<qint64> energiaDe(QString ruta)
    {
        // Started in a statement of its own: GCC 12 destroys the capture of a lambda made inside
        // a co_await twice, freeing the path that the deck still shares.
        QFuture<qint64> futuro = QtConcurrent::run(&enFondo(), [ruta]() -> qint64 {
            // Held as a shared pointer for the whole read, so the index stays alive in the worker
            // even if the library lets go of it meanwhile.
            const std::shared_ptr<BibliotecaVDJ> indice = MiVirtualDJ::biblioteca();
            if (!indice)
                return 0;
            const QHash<QString, PistaVDJ> pistas = indice->pistas(QStringList{ruta});
            const auto it = pistas.constFind(ruta);
            // A path the index does not have gives 0, as does a missing index above, so callers
            // cannot tell either from a stored 0.
            return it == pistas.cend() ? 0 : it->energia;
        });
        // Suspends here without blocking the calling thread while the worker reads.
        const qint64 e = co_await futuro;
        co_return e;
    }

    PuenteVDJ& m_puente;
    Cola& m_cola;
    MisPlaylists& m_mias;
    MiVirtualDJ& m_biblioteca;
};

// The chosen row's track, for the program's L and space keys.
class SeleccionDeLaLista final : public SeleccionCompa
{
public:
    explicit SeleccionDeLaLista(ListaCompa& lista) : m_lista(lista) {}
    std::optional<Tema> seleccion() const override
    {
        // Nothing both when no row is chosen and when the chosen row has no track, as with a house
        // playlist item not yet found.
        return m_lista.seleccion() ? m_lista.seleccion()->tema : std::nullopt;
    }

private:
    ListaCompa& m_lista;
};

} // namespace

void instalar(Programa& programa)
{
    Cuenta& cuenta = Programa::de<Cuenta>();
    programa.crear<ArbolCompa>(Programa::de<Catalogo>(), Programa::de<FavoritosExplorar>(), Programa::de<LoNuevo>(), cuenta);
    auto& vecinos = programa.crear<VecinosDeLaLista>(Programa::de<PuenteVDJ>(), Programa::de<Cola>(), Programa::de<MisPlaylists>(),
                                                     Programa::de<MiVirtualDJ>());
    ListaCompa& lista = programa.crear<ListaCompa>(Programa::de<Catalogo>(), Programa::de<ArrastreCompa>(),
                                                   Programa::de<Preferencias>(), vecinos, cuenta);
    // Until this connection Modo finds no chosen row. The reader is created in the program, not as
    // a local, because Modo is given its address and uses it after this function returns.
    Programa::de<Modo>().lista.conectar(&programa.crear<SeleccionDeLaLista>(lista));
    // Marked last, once the part's objects exist and Modo can reach the list.
    programa.marcar(Parte::navegadorCompa);
}

} // namespace partes::navegadorCompa
