/*
 * Forwards the main window's community requests to AreaDJs; each load ends when the one it awaits
 * does.
 */
#include "community/vistas/areadjsventana.h"

#include "community/areadjs.h"

QCoro::Task<> AreaDJsDeVentana::cargarSeguidas()
{
    co_await m_area.cargarSeguidas();
}

QCoro::Task<> AreaDJsDeVentana::cargarFeed()
{
    co_await m_area.cargarFeed();
}

void AreaDJsDeVentana::dejarDeSeguir(qint64 id)
{
    m_area.seguirPlaylist(id, false);
}
