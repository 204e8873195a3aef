/*
 * Connects the bridge directly to the row lists, so the link depends on those two objects, not on
 * this one.
 */
#include "vdj/bridge/vistas/avisofilas.h"

#include "tracks/vecinosfila.h"
#include "vdj/bridge/puentevdj.h"

AvisoFilas::AvisoFilas(PuenteVDJ& p, VecinosFila& filas, QObject* parent) : QObject(parent)
{
    connect(&p, &PuenteVDJ::conectadoChanged, &filas, &VecinosFila::repintar);
}
