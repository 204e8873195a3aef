/*
 * Asks for a folder or an xml file through the current Paneles and passes it to the library only
 * if one was picked.
 */
#include "vdj/library/vistas/escogercarpetavdj.h"

#include "app/idioma.h"
#include "ui/paneles.h"
#include "vdj/library/mivirtualdj.h"

void escogerCarpetaVDJ(MiVirtualDJ& biblioteca, QWidget* padre)
{
    if (const auto elegido = Paneles::actual().carpetaOArchivo(
            padre, L("Escoge la carpeta VirtualDJ (la que tiene database.xml) o el propio database.xml"), L("Usar esta"),
            QStringLiteral("xml")))
        biblioteca.setCarpetaExtra(*elegido);
}
