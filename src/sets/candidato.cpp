/*
 * Finds the gap in a set where a track would go and ranks library tracks for it: Hueco::de
 * supplies the neighbours, and rankear scores each track against them.
 */
#include "sets/candidato.h"

#include <QSet>

#include <algorithm>
#include <limits>

Hueco Hueco::de(const SetSigmix& set, const std::optional<QString>& elegida)
{
    Hueco h;
    if (elegida) {
        for (qsizetype i = 0; i < set.pistas.size(); ++i) {
            if (set.pistas.at(i).id == *elegida) {
                h.posicion = i;
                break;
            }
        }
    }
    // A chosen id that is not in the set leaves posicion empty and falls through to the last
    // entry, as if nothing were chosen.
    if (h.posicion) {
        h.antes = set.pistas.at(*h.posicion);
        if (*h.posicion + 1 < set.pistas.size())
            h.despues = set.pistas.at(*h.posicion + 1);
    } else if (!set.pistas.isEmpty()) {
        h.antes = set.pistas.last();
    }
    return h;
}

QList<Candidato> Candidato::rankear(const QList<PistaVDJ>& candidatos, const SetSigmix& set, const Hueco& hueco,
                                    Movimiento movimiento)
{
    QSet<QString> enSet;
    enSet.reserve(set.pistas.size());
    for (const PistaSet& p : set.pistas)
        enSet.insert(p.ruta);
    std::optional<DatoMezcla> antes;
    std::optional<DatoMezcla> despues;
    if (hueco.antes)
        antes = hueco.antes->dato();
    if (hueco.despues)
        despues = hueco.despues->dato();
    QList<Candidato> r;
    r.reserve(candidatos.size());
    for (const PistaVDJ& c : candidatos) {
        if (enSet.contains(c.ruta))
            continue;
        std::optional<int> encaje;
        // With no previous track there is nothing to score against, so encaje stays empty and the
        // stable sort keeps the library's order.
        if (antes)
            encaje = Mezcla::encaje(antes, despues, c.dato(), movimiento);
        r.append(Candidato{c, encaje});
    }
    std::stable_sort(r.begin(), r.end(),
                     [](const Candidato& a, const Candidato& b) { return a.encaje.value_or(0) > b.encaje.value_or(0); });
    return r;
}

Movimiento movimientoGuardado(qint64 valor)
{
    // The range is checked before the cast, which could otherwise fold a large value into a valid
    // one: 4294967297 would become 1.
    if (valor < std::numeric_limits<int>::min() || valor > std::numeric_limits<int>::max())
        return Movimiento::mantener;
    return movimientoDesde(static_cast<int>(valor)).value_or(Movimiento::mantener);
}
