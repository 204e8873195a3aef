#include "cableado/cableado.h"

#include "app/delegado.h"
#include "app/instalar.h"
#include "app/vistas/instalar.h"
#include "app/vistas/vireluna.h"
#include "base/programa.h"
#include "catalogue/instalar.h"
#include "catalogue/vistas/instalar.h"
#include "install/instalar.h"
#include "platform/instancia.h"
#include "platform/senales.h"
#include "player/instalar.h"
#include "player/vistas/instalar.h"
#include "tracks/instalar.h"
#include "tracks/vistas/instalar.h"
#include "ui/instalar.h"
#include "vdj/bridge/instalar.h"
#include "vdj/bridge/vistas/instalar.h"
#include "vdj/library/instalar.h"
#include "window/instalar.h"

#include <QCoreApplication>

namespace cableado {

void instalarPrograma(Programa& programa)
{
    partes::nucleo::instalar(programa);
    partes::instalacion::instalar(programa);
    partes::catalogo::instalar(programa);
    partes::reproductor::instalar(programa);
    partes::puente::instalar(programa);
    partes::biblioteca::instalar(programa);
    partes::interfaz::instalar(programa);
    partes::pistas::instalar(programa);
    partes::pantallasApp::instalar(programa);
    partes::pantallasCatalogo::instalar(programa);
    partes::pantallasReproductor::instalar(programa);
    partes::buscar::instalar(programa);
    partes::ventana::instalar(programa);
    partes::colaVDJ::instalar(programa);
}

void lanzar(Programa& programa, plataforma::InstanciaUnica& instancia)
{
    Vireluna& vireluna = Programa::de<Vireluna>();
    Delegado& delegado = Programa::de<Delegado>();
    vireluna.construirEscenas();
    QObject::connect(&instancia, &plataforma::InstanciaUnica::reabrir, &vireluna, &Vireluna::reabrir);
    auto& senales = programa.crear<plataforma::SenalesFin>();
    QObject::connect(&senales, &plataforma::SenalesFin::terminar, qApp, &QCoreApplication::quit);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &delegado, &Delegado::alTerminar);
    QMetaObject::invokeMethod(&delegado, &Delegado::alTerminarArranque, Qt::QueuedConnection);
}

} // namespace cableado
