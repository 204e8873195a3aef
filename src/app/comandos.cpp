#include "comandos.h"

#include "seleccion.h"

Comandos& Comandos::shared()
{
    static Comandos c;
    return c;
}

bool alternarMeGustaEscogida(Comandos& c)
{
    std::optional<Tema> tema;
    if (c.modoCompa && c.modoCompa() && c.seleccionCompa)
        tema = c.seleccionCompa();
    if (!tema)
        tema = Seleccion::shared().tema();
    if (!tema && c.temaSonando)
        tema = c.temaSonando();
    if (!tema || !c.alternarMeGusta)
        return false;
    c.alternarMeGusta(*tema);
    return true;
}

bool accionEspacio(Comandos& c)
{
    if (c.temaPreEscucha && c.temaPreEscucha() && c.pararPreEscucha) {
        c.pararPreEscucha();
        return true;
    }
    const bool compa = c.modoCompa && c.modoCompa();
    if (compa && c.seleccionCompa && c.preEscuchar) {
        if (const auto t = c.seleccionCompa()) {
            c.preEscuchar(*t);
            return true;
        }
    }
    if (const auto& t = Seleccion::shared().tema(); t && c.preEscuchar) {
        c.preEscuchar(*t);
        return true;
    }
    if (compa && c.puenteConectado && c.puenteConectado())
        return false;
    if (!c.reproducirPausar)
        return false;
    c.reproducirPausar();
    return true;
}
