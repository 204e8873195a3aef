/*
 * Counts and flips the pane switches, reading them from the preferences on each call.
 */
#include "companion/ancho/verpaneles.h"

#include "app/claves.h"
#include "companion/ancho/pitido.h"

namespace VerPaneles {

int mostrados(const Preferencias& prefs)
{
    return int(prefs.valor(claves::compaVerCarpetas)) + int(prefs.valor(claves::compaVerLista)) +
           int(prefs.valor(claves::compaVerSide));
}

bool alternar(Preferencias& prefs, const Clave<bool>& clave, bool cuenta)
{
    const bool on = prefs.valor(clave);
    // With one pane left the count is 1, so hiding it is refused; showing a pane skips the count.
    if (cuenta && on && mostrados(prefs) < 2) {
        Pitido::actual().sonar();
        return false;
    }
    prefs.fijar(clave, !on);
    return true;
}

} // namespace VerPaneles
