/*
 * Picks the deck that serves as the reference and copies what is needed from it into a plain
 * value. firma() then reduces that value to a text for telling whether the reference has changed.
 */
#include "companion/navegador/refcompat.h"

#include "console/estilovdj.h"
#include "vdj/bridge/estadovdj.h"

#include <cmath>
#include <limits>

QString RefCompat::firma() const
{
    // A tempo the bridge never reports (not finite, beyond the integers) signs as empty.
    QString tempo;
    // The bound keeps the rounded number within what llround can return. A path C:/A.mp3 with key
    // 8A and 127.6 signs as c:/a.mp3|8A|128, so tempo changes that round to the same number leave
    // the signature as it was.
    if (std::isfinite(bpm) && std::fabs(bpm) < static_cast<double>(std::numeric_limits<qint64>::max() / 2))
        tempo = QString::number(std::llround(bpm));
    return ruta.toLower() + u'|' + key + u'|' + tempo;
}

QString RefCompat::letra() const
{
    return DeckVDJ::letra(deck);
}

std::optional<RefCompat> refCompat(const std::optional<EstadoVDJ>& estado)
{
    if (!estado)
        return std::nullopt;
    // Only loaded decks compete. The pointers lead into estado, which outlives them here.
    QList<const DeckVDJ*> cargados;
    for (const DeckVDJ& d : estado->decks) {
        if (d.cargado)
            cargados << &d;
    }
    if (cargados.isEmpty())
        return std::nullopt;
    const auto primero = [&cargados](auto&& cumple) -> const DeckVDJ* {
        for (const DeckVDJ* d : cargados) {
            if (cumple(*d))
                return d;
        }
        return nullptr;
    };
    const int master = estado->master;
    // The order is: master if playing, any playing deck, master though stopped, first loaded deck.
    // With master 1 stopped and deck 2 playing, deck 2 wins; with both stopped, deck 1 does.
    const DeckVDJ* d = primero([master](const DeckVDJ& x) { return x.deck == master && x.sonando; });
    if (!d)
        d = primero([](const DeckVDJ& x) { return x.sonando; });
    if (!d)
        d = primero([master](const DeckVDJ& x) { return x.deck == master; });
    if (!d)
        d = cargados.constFirst();
    const QString key = d->key && !d->key->isEmpty() ? EstiloVDJ::camelot(*d->key) : QString();
    return RefCompat{d->deck, d->titulo, d->ruta, key, d->bpm};
}
