/*
 * Picks the track that the like and space keys act on, the companion's chosen row before the
 * shared selection, and returns false when there was nothing to do.
 */
#include "app/comandos.h"

#include "app/seleccion.h"
#include "base/programa.h"

Comandos& Comandos::shared()
{
    return Programa::de<Comandos>();
}

bool alternarMeGustaEscogida(Comandos& c)
{
    std::optional<Tema> tema;
    if (c.compa && c.compa->activa())
        tema = c.compa->seleccion();
    if (!tema)
        tema = Seleccion::shared().tema();
    if (!tema && c.reproductor)
        tema = c.reproductor->temaSonando();
    if (!tema || !c.meGusta)
        return false;
    c.meGusta->alternarMeGusta(*tema);
    return true;
}

bool accionEspacio(Comandos& c)
{
    if (!c.reproductor)
        return false;
    MandosReproductor& r = *c.reproductor;
    // A pre-listening under way is stopped before any selection is looked at, so a second press
    // ends what the first began.
    if (r.temaPreEscucha()) {
        r.pararPreEscucha();
        return true;
    }
    const bool compa = c.compa && c.compa->activa();
    if (compa) {
        if (const auto t = c.compa->seleccion()) {
            r.preEscuchar(*t);
            return true;
        }
    }
    if (const auto& t = Seleccion::shared().tema()) {
        r.preEscuchar(*t);
        return true;
    }
    // With the bridge connected and no track chosen, the main player is left alone.
    if (compa && c.puente && c.puente->conectado())
        return false;
    r.reproducirPausar();
    return true;
}
