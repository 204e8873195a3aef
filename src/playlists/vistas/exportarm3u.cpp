#include "playlists/vistas/exportarm3u.h"

#include "playlists/copiasplaylists.h"
#include "ui/paneles.h"

void exportarM3U(CopiasPlaylists& copias, const QString& id, QWidget* padre)
{
    const auto pedido = copias.pedidoM3U(id);
    if (!pedido)
        return;
    const auto ruta = Paneles::actual().guardarComo(padre, pedido->mensaje, pedido->nombrePropuesto, QStringLiteral("m3u"));
    if (!ruta)
        return;
    // Written off the main thread; the note or the warning tells how it went.
    copias.exportarM3U(*pedido, *ruta);
}
