/*
 * Creates the home part's shared objects and joins the play queue to the rest of the program. The
 * queue knows only its Vecinos interface; the class below implements it by passing each call to
 * the catalogue, the downloads or VirtualDJ's queue. Player and queue need each other, so the
 * queue gets the player when built and the player gets the queue afterwards.
 */
#include "home/instalar.h"

#include "app/avisos.h"
#include "app/cuenta.h"
#include "base/programa.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "home/cola.h"
#include "home/favoritosexplorar.h"
#include "home/lonuevo.h"
#include "home/modelogrupos.h"
#include "home/portadas.h"
#include "player/reproductor.h"
#include "vdj/bridge/colavdj.h"

namespace partes::inicio {

namespace {

// The house play queue's neighbours in the program: the catalogue's resolution of an item, the
// downloads and VirtualDJ's queue.
class VecinosDeLaCola final : public Cola::Vecinos
{
public:
    VecinosDeLaCola(Catalogo& catalogo, Descargas& descargas, ColaVDJ& colaVDJ)
        : m_catalogo(catalogo), m_descargas(descargas), m_colaVDJ(colaVDJ)
    {
    }
    // Not a coroutine itself: it hands on the catalogue's task, and the item, received by value,
    // can be moved into it.
    QCoro::Task<std::optional<Tema>> resolver(TopItem item) override { return m_catalogo.resolverFonarium(std::move(item)); }
    QCoro::Task<QList<Tema>> variaciones(TopItem item, std::optional<Tema> sin) override
    {
        return m_catalogo.variaciones(std::move(item), std::move(sin));
    }
    void bajarVarios(const QList<Tema>& temas, const QString& carpeta) override
    {
        // The downloads make the service's title one safe folder name.
        m_descargas.bajarVarios(temas, carpeta);
    }
    void aLaColaVDJ(const QList<Tema>& temas, const QString& de, int sinEncontrar) override
    {
        m_colaVDJ.anadirTodos(temas, de, sinEncontrar);
    }

private:
    // References, not owned: the three objects must outlive this one.
    Catalogo& m_catalogo;
    Descargas& m_descargas;
    ColaVDJ& m_colaVDJ;
};

} // namespace

void instalar(Programa& programa)
{
    programa.crear<FavoritosExplorar>(Programa::de<Cuenta>(), Programa::de<Avisos>());
    programa.crear<Portadas>();
    programa.crear<ExtraDelCatalogo>(Programa::de<Catalogo>());
    programa.crear<LoNuevo>(Programa::de<Cuenta>(), Programa::de<Catalogo>());
    // Made before the queue, which keeps a reference to it and calls it for as long as it runs.
    auto& vecinos = programa.crear<VecinosDeLaCola>(Programa::de<Catalogo>(), Programa::de<Descargas>(),
                                                    Programa::de<ColaVDJ>());
    Reproductor& reproductor = Programa::de<Reproductor>();
    Cola& cola = programa.crear<Cola>(reproductor, Programa::de<Avisos>(), vecinos);
    // Until this line the player has no way to ask this queue for a next track.
    reproductor.cola.conectar(&cola);
    programa.marcar(Parte::inicio);
}

} // namespace partes::inicio
