/*
 * Puts a check before a turn is given back: the free turns are compared with the quota first.
 */
#include "playlists/cupotandas.h"

#include "base/anotar.h"
#include "base/programa.h"

CupoTandas& CupoTandas::shared()
{
    return Programa::de<CupoTandas>();
}

void CupoTandas::soltar()
{
    if (libres() >= cupo()) {
        anotar(QStringLiteral("Error del programa: se devolvió un turno de las copias sin internet que nadie tenía"));
        return;
    }
    Turnos::soltar();
}
