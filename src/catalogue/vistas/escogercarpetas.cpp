/*
 * Asks for a folder through the current panels and hands the choice straight to the settings,
 * whose setters are called only when a folder comes back.
 */
#include "catalogue/vistas/escogercarpetas.h"

#include "app/idioma.h"
#include "catalogue/ajustes.h"
#include "ui/paneles.h"

void escogerBase(Ajustes& ajustes, QWidget* padre)
{
    if (const auto carpeta = Paneles::actual().carpeta(
            padre, L("¿Dónde guardo lo que bajas? (ahí van Pool, Fonarium, Cinarium y Karaoke)"), L("Usar esta carpeta")))
        ajustes.setCarpetaBase(*carpeta);
}

void escogerKaraoke(Ajustes& ajustes, QWidget* padre)
{
    if (const auto carpeta = Paneles::actual().carpeta(padre, L("¿Dónde guardo los karaokes?"), L("Usar esta carpeta")))
        ajustes.setCarpetaKaraoke(*carpeta);
}
