// The lists of the night as the screens show them, worked out from `lista` and `config` at every
// read: nothing is cached, so each reflects the last state and the last local change. Every sort is
// stable (equal requests keep the service's order) and compares texts exactly.
#include "peticiones.h"

#include <algorithm>

qint64 Peticiones::nuevas() const
{
    return std::count_if(m_lista.begin(), m_lista.end(), [](const Peticion& p) { return p.nueva(); });
}

QList<Peticion> Peticiones::nuevasMusica() const
{
    return nuevasDe(false);
}

QList<Peticion> Peticiones::nuevasKaraoke() const
{
    return nuevasDe(true);
}

QList<Peticion> Peticiones::nuevasDe(bool karaoke) const
{
    QList<Peticion> r;
    for (const Peticion& p : m_lista) {
        if (p.nueva() && p.esKaraoke() == karaoke)
            r.append(p);
    }
    // The service's fair turns are taken as they come, but only when it gave every request one.
    if (std::all_of(r.begin(), r.end(), [](const Peticion& p) { return p.turnoJusto > 0; })) {
        std::stable_sort(r.begin(), r.end(),
                         [](const Peticion& a, const Peticion& b) { return a.turnoJusto < b.turnoJusto; });
        return r;
    }
    const bool propinaPrimero = m_config.propinaModo == QLatin1String("primero");
    std::stable_sort(r.begin(), r.end(), [karaoke, propinaPrimero](const Peticion& a, const Peticion& b) {
        // One turn per person and round: an earlier round goes first whatever the tip.
        if (karaoke && a.ronda != b.ronda)
            return a.ronda < b.ronda;
        if (propinaPrimero && a.propina != b.propina)
            return a.propina > b.propina;
        if (!karaoke && a.votos != b.votos)
            return a.votos > b.votos;
        return a.fecha < b.fecha;
    });
    return r;
}

QList<Peticion> Peticiones::cola() const
{
    QList<Peticion> r;
    for (const Peticion& p : m_lista) {
        if (p.enCola())
            r.append(p);
    }
    std::stable_sort(r.begin(), r.end(), [](const Peticion& a, const Peticion& b) { return a.orden < b.orden; });
    return r;
}

QList<Peticion> Peticiones::colaKaraoke() const
{
    QList<Peticion> r = cola();
    r.removeIf([](const Peticion& p) { return !p.esKaraoke(); });
    return r;
}

QList<Peticion> Peticiones::atendidas() const
{
    QList<Peticion> r;
    for (const Peticion& p : m_lista) {
        if (!p.pendiente())
            r.append(p);
    }
    return r;
}
