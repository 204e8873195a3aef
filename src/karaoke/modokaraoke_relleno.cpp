// Karaoke mode's filler between turns: chosen from what plays, a house playlist or a pool folder,
// recognised when it plays, and resumed at the track after the one that played last.

#include "modokaraoke.h"

#include "app/avisos.h"
#include "app/idioma.h"
#include "catalogue/catalogo.h"
#include "home/cola.h"
#include "player/reproductor.h"

namespace {

QList<Tema> sinKaraokes(const QList<Tema>& temas)
{
    QList<Tema> r;
    for (const Tema& t : temas) {
        if (!t.esKaraoke())
            r << t;
    }
    return r;
}

} // namespace

void ModoKaraoke::rellenoDeLoQueSuena()
{
    const std::optional<OrigenSonido>& origen = m_rep.origen();
    if (origen && origen->playlist && m_colaCasa.pl() && *m_colaCasa.pl() == *origen->playlist) {
        setRelleno(Relleno{origen->playlist->titulo, *origen->playlist});
        return;
    }
    const QList<Tema> lista = sinKaraokes(m_rep.listaActual());
    if (lista.isEmpty()) {
        m_avisos.setNota(L("No está sonando ninguna lista. Pon a sonar la que quieras y vuelve a escogerla."));
        return;
    }
    setRelleno(Relleno{origen ? origen->nombre : L("Lo que sonaba"), lista});
    const std::optional<Tema>& suena = m_rep.actual();
    m_ultimoRelleno = suena ? static_cast<int>(lista.indexOf(*suena)) : -1;
}

void ModoKaraoke::rellenoVireluna(const PlaylistVireluna& pl)
{
    setRelleno(Relleno{pl.titulo, pl});
}

void ModoKaraoke::rellenoCarpeta(const CarpetaPool& carpeta)
{
    cargarCarpeta(carpeta);
}

QCoro::Task<> ModoKaraoke::cargarCarpeta(CarpetaPool carpeta)
{
    QPointer<ModoKaraoke> yo(this);
    const QList<Tema> temas = co_await m_catalogo.temasDePool(carpeta.id, std::nullopt, kTopeCarpeta);
    if (!yo)
        co_return;
    const QList<Tema> lista = sinKaraokes(temas);
    if (lista.isEmpty()) {
        // The filler there was stays.
        yo->m_avisos.setNota(L("«%@» no tiene temas que se puedan tocar ahora.", carpeta.nombre));
        co_return;
    }
    yo->setRelleno(Relleno{carpeta.nombre, lista});
    yo->m_ultimoRelleno = -1;
}

bool ModoKaraoke::esRelleno(const Tema& t) const
{
    if (t.esKaraoke() || !m_relleno)
        return false;
    if (const QList<Tema>* lista = m_relleno->temas())
        return lista->contains(t);
    // Whatever the house queue plays for that playlist counts, whichever track it is.
    const std::optional<OrigenSonido>& origen = m_rep.origen();
    return origen && origen->playlist && *origen->playlist == *m_relleno->vireluna();
}

OrigenSonido ModoKaraoke::origenRelleno() const
{
    return OrigenSonido{Seccion::de(Seccion::Caso::peticiones), std::nullopt,
                        L("Relleno · %@", m_relleno ? m_relleno->nombre : QString())};
}

void ModoKaraoke::reanudarRelleno()
{
    if (!m_relleno)
        return;
    if (const QList<Tema>* lista = m_relleno->temas()) {
        if (lista->isEmpty())
            return;
        m_ultimoRelleno = static_cast<int>((m_ultimoRelleno + 1) % lista->size());
        // The whole list goes with it, so the player walks on through the filler by itself.
        m_rep.tocar(lista->at(m_ultimoRelleno), *lista, false, false, origenRelleno());
        return;
    }
    const PlaylistVireluna pl = *m_relleno->vireluna();
    int desde = 0;
    // The track after the one the house queue played last, in its own order.
    const QList<int>& orden = m_colaCasa.orden();
    if (m_colaCasa.pl() && *m_colaCasa.pl() == pl && !orden.isEmpty())
        desde = orden.at((m_colaCasa.pos() + 1) % orden.size());
    m_colaCasa.tocar(pl, desde, false);
}
