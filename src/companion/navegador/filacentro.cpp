/*
 * Ranks a song's versions by the words in their version text. peso turns the text into a number,
 * lower being earlier; ordenar drops repeated keys and sorts by that number; alDobleClic takes its
 * pick from the sorted list.
 */
#include "companion/navegador/filacentro.h"

#include <QSet>

#include <algorithm>

int FilaCentro::peso(const QString& version)
{
    const QString v = version.toLower();
    const bool clean = v.contains(QLatin1String("clean"));
    if (clean && v.contains(QLatin1String("extended")))
        return 1;
    if (clean)
        return 0;
    if (v.isEmpty() || v == QLatin1String("original"))
        return 2;
    // The first word found in this order wins, not the first in the text: "Remix Intro" gives 4,
    // for intro, not 9. Clean texts never get here.
    static constexpr std::pair<const char*, int> kReglas[] = {{"extended", 3}, {"intro", 4}, {"outro", 5}, {"short", 6},
                                                               {"quick", 7},    {"hype", 8},  {"remix", 9}, {"dirty", 10},
                                                               {"explicit", 11}};
    for (const auto& [palabra, peso] : kReglas) {
        if (v.contains(QLatin1String(palabra)))
            return peso;
    }
    return 20;
}

QList<Tema> FilaCentro::ordenar(const std::optional<Tema>& tema, const QList<Tema>& versiones)
{
    QList<Tema> r;
    QSet<QString> vistas;
    const auto anadir = [&](const Tema& t) {
        const QString clave = t.clave();
        if (!vistas.contains(clave)) {
            vistas.insert(clave);
            r << t;
        }
    };
    // Added first, so the main track is the one kept when a version repeats its key, and it leads
    // among equal weights.
    if (tema)
        anadir(*tema);
    for (const Tema& t : versiones)
        anadir(t);
    std::stable_sort(r.begin(), r.end(), [](const Tema& a, const Tema& b) { return peso(a.version) < peso(b.version); });
    return r;
}

std::optional<Tema> FilaCentro::alDobleClic(const FilaDato& f)
{
    if (conVersiones(f)) {
        for (const Tema& t : ordenar(f.tema, f.versiones)) {
            const QString v = t.version.toLower();
            if (v.contains(QLatin1String("clean")) && !v.contains(QLatin1String("extended")))
                return t;
        }
    }
    // Also reached when there are versions but none is a plain clean one.
    return f.tema;
}
