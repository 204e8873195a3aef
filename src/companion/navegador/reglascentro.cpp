/*
 * Works out the central list's count text, queue name, item positions and play context from plain
 * values, with no state kept between calls. Absent data comes out as an empty optional or a
 * skipped row, not as an error.
 */
#include "companion/navegador/reglascentro.h"

#include "app/idioma.h"

#include <QLocale>

namespace reglasCentro {

QString cuenta(bool cargando, qint64 filas, std::optional<qint64> total)
{
    if (cargando)
        return QStringLiteral("…");
    const QLocale local;
    if (!total)
        return L("%@ temas", local.toString(filas));
    return L("%@ de %@ · escribe para afinar", local.toString(filas), local.toString(*total));
}

std::optional<QString> nombrePlaylist(const std::optional<NodoCompa>& nodo,
                                      const std::optional<PlaylistVireluna>& playlist,
                                      const std::optional<QString>& tituloDJ, const std::optional<QString>& mia)
{
    if (!nodo)
        return std::nullopt;
    using C = NodoCompa::Caso;
    switch (nodo->caso) {
    case C::playlist:
    case C::top50:
        // Without the playlist the node alone gives no name, and nothing is returned rather than
        // an empty title.
        return playlist ? std::optional<QString>(playlist->titulo) : std::nullopt;
    case C::miPlaylist:
        return mia;
    case C::meGusta:
        return L("Me gusta");
    case C::djPlaylist:
    case C::crateDJ:
        return tituloDJ;
    default:
        return std::nullopt;
    }
}

QList<int> posiciones(const QList<FilaDato>& filas)
{
    QList<int> r;
    for (const FilaDato& f : filas) {
        // Empty pieces are dropped first, so "a|b|7|" still ends in 7, while the "x" of "a|x"
        // fails toInt() and the row is skipped.
        const QStringList piezas = f.id.split(u'|', Qt::SkipEmptyParts);
        if (piezas.isEmpty())
            continue;
        bool ok = false;
        const int n = piezas.constLast().toInt(&ok, 10);
        if (ok)
            r << n;
    }
    return r;
}

QList<Tema> principales(const QList<FilaDato>& filas)
{
    QList<Tema> r;
    r.reserve(filas.size());
    for (const FilaDato& f : filas) {
        if (f.tema)
            r << *f.tema;
    }
    return r;
}

} // namespace reglasCentro
