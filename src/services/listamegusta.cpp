/*
 * Builds the list of liked tracks in two stages: an index with the folded text and the sort keys
 * ready, then a filter and a sort over it for one search and order. Cache keeps both results and
 * redoes only what moved: a new revision of the store rebuilds index and list, a new search or
 * order just the list.
 */
#include "services/listamegusta.h"

#include "catalogue/normalizartitulo.h"

#include <algorithm>

namespace listaMeGusta {

namespace {

// Lower-cased, composed, as code points: a locale's collation would put "Á" beside "A".
std::u32string claveOrden(const QString& texto)
{
    const QList<uint> puntos = texto.toLower().normalized(QString::NormalizationForm_C).toUcs4();
    return std::u32string(puntos.cbegin(), puntos.cend());
}

} // namespace

Indice indexar(const QHash<QString, MeGusta::Item>& items)
{
    Indice r;
    r.reserve(static_cast<size_t>(items.size()));
    for (const MeGusta::Item& i : items) {
        const Tema& t = i.tema;
        r.push_back({t, i.fecha, normalizarTitulo(t.titulo + u' ' + t.artista + u' ' + t.version), claveOrden(t.artista),
                     claveOrden(t.titulo)});
    }
    return r;
}

QList<Tema> visibles(const Indice& indice, const QString& q, const QString& orden)
{
    const QString buscado = normalizarTitulo(q);
    // Pointers into the index, so sorting moves no entry; the index must stay as it is until the
    // tracks are copied out below.
    std::vector<const Entrada*> quedan;
    quedan.reserve(indice.size());
    for (const Entrada& e : indice)
        if (buscado.isEmpty() || e.plegado.contains(buscado))
            quedan.push_back(&e);

    if (orden == QLatin1String(kArtista)) {
        std::stable_sort(quedan.begin(), quedan.end(), [](const Entrada* a, const Entrada* b) {
            if (a->artista != b->artista)
                return a->artista < b->artista;
            return a->titulo < b->titulo;
        });
    } else if (orden == QLatin1String(kTitulo)) {
        std::stable_sort(quedan.begin(), quedan.end(),
                         [](const Entrada* a, const Entrada* b) { return a->titulo < b->titulo; });
    } else {
        // Likes added in one call share their date; the stable sort leaves them in index order,
        // which comes from the hash and not from the order of liking.
        std::stable_sort(quedan.begin(), quedan.end(),
                         [](const Entrada* a, const Entrada* b) { return a->fecha > b->fecha; });
    }
    QList<Tema> r;
    r.reserve(static_cast<qsizetype>(quedan.size()));
    for (const Entrada* e : quedan)
        r.append(e->tema);
    return r;
}

QList<Tema> visibles(const QHash<QString, MeGusta::Item>& items, const QString& q, const QString& orden)
{
    return visibles(indexar(items), q, orden);
}

const QList<Tema>& Cache::lista(const MeGusta& mg, const QString& q, const QString& orden)
{
    // The flag is needed because a store that has published nothing is at revision 0, the same as
    // the initial m_revision, and would otherwise be listed from an index never built.
    const bool mismaRevision = m_hayIndice && m_revision == mg.revision();
    if (m_hay && mismaRevision && m_q == q && m_orden == orden)
        return m_lista;
    if (!mismaRevision) {
        m_indice = indexar(mg.items());
        m_hayIndice = true;
        m_revision = mg.revision();
        ++m_indexadas;
    }
    // This replaces the contents behind references returned earlier; a caller that needs the old
    // list has to copy it.
    m_lista = visibles(m_indice, q, orden);
    m_hay = true;
    m_q = q;
    m_orden = orden;
    ++m_construidas;
    return m_lista;
}

} // namespace listaMeGusta
