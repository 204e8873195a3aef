#include "services/listamegusta.h"

#include "catalogue/normalizartitulo.h"

#include <algorithm>
#include <string>
#include <vector>

namespace listaMeGusta {

namespace {

// Lower-cased, composed, as code points: a locale's collation would put "Á" beside "A".
std::u32string claveOrden(const QString& texto)
{
    const QList<uint> puntos = texto.toLower().normalized(QString::NormalizationForm_C).toUcs4();
    return std::u32string(puntos.cbegin(), puntos.cend());
}

struct EntradaOrden
{
    const MeGusta::Item* item;
    std::u32string primera;
    std::u32string segunda;
};

} // namespace

QList<Tema> visibles(const QHash<QString, MeGusta::Item>& items, const QString& q, const QString& orden)
{
    const QString buscado = normalizarTitulo(q);
    std::vector<const MeGusta::Item*> quedan;
    quedan.reserve(static_cast<size_t>(items.size()));
    for (const MeGusta::Item& i : items) {
        if (!buscado.isEmpty()) {
            const QString junto = i.tema.titulo + u' ' + i.tema.artista + u' ' + i.tema.version;
            if (!normalizarTitulo(junto).contains(buscado))
                continue;
        }
        quedan.push_back(&i);
    }

    QList<Tema> r;
    r.reserve(static_cast<qsizetype>(quedan.size()));
    const bool porArtista = orden == QLatin1String(kArtista);
    if (porArtista || orden == QLatin1String(kTitulo)) {
        std::vector<EntradaOrden> e;
        e.reserve(quedan.size());
        for (const MeGusta::Item* i : quedan) {
            if (porArtista)
                e.push_back({i, claveOrden(i->tema.artista), claveOrden(i->tema.titulo)});
            else
                e.push_back({i, claveOrden(i->tema.titulo), {}});
        }
        std::stable_sort(e.begin(), e.end(), [](const EntradaOrden& a, const EntradaOrden& b) {
            if (a.primera != b.primera)
                return a.primera < b.primera;
            return a.segunda < b.segunda;
        });
        for (const EntradaOrden& x : e)
            r.append(x.item->tema);
        return r;
    }
    std::stable_sort(quedan.begin(), quedan.end(),
                     [](const MeGusta::Item* a, const MeGusta::Item* b) { return a->fecha > b->fecha; });
    for (const MeGusta::Item* i : quedan)
        r.append(i->tema);
    return r;
}

const QList<Tema>& Cache::lista(const MeGusta& mg, const QString& q, const QString& orden)
{
    if (m_hay && m_revision == mg.revision() && m_q == q && m_orden == orden)
        return m_lista;
    m_lista = visibles(mg.items(), q, orden);
    m_hay = true;
    m_revision = mg.revision();
    m_q = q;
    m_orden = orden;
    ++m_construidas;
    return m_lista;
}

} // namespace listaMeGusta
