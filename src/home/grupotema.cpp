/*
 * Picks the rows of a filter screen from the loaded songs, from the files on disk or from the
 * download index. visibles() narrows the loaded groups with algoEnDisco() and turns to delIndice()
 * only when offline with nothing left.
 */
#include "home/grupotema.h"

#include "catalogue/descargas.h"
#include "catalogue/normalizartitulo.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace {

bool algoEnDisco(const GrupoTema& g, const Descargas& dl)
{
    if (dl.ruta(g.principal))
        return true;
    return std::any_of(g.versiones.cbegin(), g.versiones.cend(), [&dl](const Tema& v) { return dl.ruta(v).has_value(); });
}

QList<GrupoTema> delIndice(const OpcionesVisibles& o, const Descargas& dl)
{
    const auto genero = o.campos.constFind(QStringLiteral("genero"));
    // No value means the filter names no genre, and the genre test below is skipped.
    const std::optional<QString> plegado =
        genero == o.campos.constEnd() ? std::nullopt : std::optional<QString>(normalizarTitulo(*genero));
    const bool video = o.medio == QStringLiteral("video");
    QStringList claves = dl.hechas().keys();
    // Sorted so that the rows keep the same order from one call to the next.
    std::sort(claves.begin(), claves.end());
    // A pool track's key names its origin: the engine's and the library's are passed over unread.
    const QString dePool = textoOrigen(Origen::pool) + u':';
    // An index holds few genres: each is folded once.
    QHash<QString, bool> generoCoincide;
    QList<GrupoTema> r;
    for (const QString& clave : std::as_const(claves)) {
        if (!clave.startsWith(dePool))
            continue;
        std::optional<Tema> t = dl.ficha(clave);
        // The key's prefix only saves reading records; the record itself decides. Any medium other
        // than "video" lists audio, and karaoke is left out.
        if (!t || t->origen != Origen::pool || t->esVideo != video || t->esKaraoke())
            continue;
        if (plegado) {
            auto it = generoCoincide.find(t->genero);
            if (it == generoCoincide.end())
                it = generoCoincide.insert(t->genero, normalizarTitulo(t->genero) == *plegado);
            if (!*it)
                continue;
        }
        r.append(GrupoTema{std::move(*t), {}});
    }
    return r;
}

} // namespace

QList<GrupoTema> visibles(const QList<GrupoTema>& grupos, const OpcionesVisibles& o, const Descargas& dl)
{
    if (!o.soloBajado && o.conectada)
        return grupos;
    QList<GrupoTema> enDisco;
    for (const GrupoTema& g : grupos)
        if (algoEnDisco(g, dl))
            enDisco.append(g);
    // Online with the switch on and nothing on disk, the result is an empty list, not the index.
    // Offline, one loaded song on disk is enough to keep the index out.
    if (!enDisco.isEmpty() || o.conectada)
        return enDisco;
    return delIndice(o, dl);
}
