/*
 * Fills the struct by looking up each model in the program by its type. The values are matched to
 * the fields by position, so their order here must follow the declaration in the header.
 */
#include "sets/vistas/modelossets.h"

#include "app/avisos.h"
#include "app/navegacion.h"
#include "base/programa.h"
#include "catalogue/descargas.h"
#include "energy/analisisenergia.h"
#include "player/reproductor.h"
#include "sets/missets.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/library/mivirtualdj.h"

ModelosSets ModelosSets::delPrograma()
{
    return ModelosSets{Programa::buscar<MisSets>(),     Programa::buscar<Navegacion>(),  Programa::buscar<Avisos>(),
                       Programa::buscar<Descargas>(),   Programa::buscar<Reproductor>(), Programa::buscar<MiVirtualDJ>(),
                       Programa::buscar<AnalisisEnergia>(), Programa::buscar<PuenteVDJ>()};
}
