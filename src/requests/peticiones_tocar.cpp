// Requests played: a song request whose song has sounded 30 s, in the player or on VirtualDJ's deck
// on air, is marked played by itself, once; and a request is played where it belongs (the karaoke
// mode, a free VirtualDJ deck in companion mode, or the player).
#include "peticiones.h"

#include "app/avisos.h"
#include "app/estadovecinos.h"
#include "app/idioma.h"
#include "base/reloj.h"
#include "player/reproductor.h"
#include "vdj/bridge/colavdj.h"
#include "vdj/bridge/deckcoincide.h"
#include "vdj/bridge/puentevdj.h"

#include <QPointer>

void Peticiones::unirVDJ(PuenteVDJ& puente, ColaVDJ& cola)
{
    m_puente = &puente;
    m_cola = &cola;
    // The bridge sends the deck on air only once it has played 30 s.
    connect(&puente, &PuenteVDJ::enAire, this, &Peticiones::revisarVDJ);
}

QCoro::Task<> Peticiones::latirTocada()
{
    QPointer<Peticiones> yo(this);
    for (;;) {
        const bool cumplida = co_await Reloj::actual().esperar(kTickTocada);
        if (!cumplida || !yo)
            co_return;
        yo->revisarSonando();
    }
}

void Peticiones::revisarSonando()
{
    if (!m_reproductor.sonando())
        return;
    const std::optional<Tema>& actual = m_reproductor.actual();
    if (!actual)
        return;
    // A position that is no number counts as short of it.
    if (!(m_reproductor.posicion() >= kSegundosTocada))
        return;
    // Whatever the track's origin: playing a request promises the mark after 30 s.
    for (const Peticion& p : m_lista) {
        if (!p.pendiente() || p.esKaraoke() || p.tema() != actual)
            continue;
        if (!m_marcadasSolas.contains(p.id))
            marcarSola(p, L("✓ «%@» marcada como tocada (sonó 30 s).", p.tituloVisible()));
        return;
    }
}

void Peticiones::revisarVDJ(const DeckVDJ& deck)
{
    for (const Peticion& p : m_lista) {
        if (!p.pendiente() || p.esKaraoke() || !deckCoincide(deck, p))
            continue;
        if (!m_marcadasSolas.contains(p.id))
            marcarSola(p, L("✓ «%@» marcada como tocada (sonó en VirtualDJ).", p.tituloVisible()));
        return;
    }
}

void Peticiones::marcarSola(const Peticion& p, const QString& nota)
{
    // Once per run, even when a later state or the DJ puts it back in the queue.
    m_marcadasSolas.insert(p.id);
    const Peticion copia = p;
    marcar(copia, QStringLiteral("tocada"));
    m_avisos.setNota(nota);
}

void Peticiones::tocar(const Peticion& p)
{
    const std::optional<Tema> tema = p.tema();
    if (!tema)
        return;
    if (p.esKaraoke() && karaoke && karaoke->activo()) {
        karaoke->ponerKaraoke(p);
        return;
    }
    if (m_estado.compa() && m_puente && m_cola && m_puente->conectado()) {
        // The deck queue tells how it goes, and fetches the file first when needed.
        m_cola->cargar(*tema, 0, false);
        return;
    }
    const bool karaokeTurno = p.esKaraoke();
    const bool pendiente = p.pendiente();
    const QString titulo = p.tituloVisible();
    const QString cantante = p.cantante();
    m_reproductor.tocar(*tema, QList<Tema>{*tema});
    if (karaokeTurno)
        m_avisos.setNota(L("🎤 Canta %@: cuando termine, dale ✓ Tocada y la pantalla pasa al próximo.", cantante));
    else if (pendiente)
        m_avisos.setNota(L("Suena «%@»: a los 30 s se marca tocada sola.", titulo));
}
