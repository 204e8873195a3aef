#include "playlists/vistas/modelosplaylists.h"

#include "app/avisos.h"
#include "app/estadovecinos.h"
#include "app/navegacion.h"
#include "app/red.h"
#include "app/seleccion.h"
#include "base/programa.h"
#include "catalogue/descargas.h"
#include "playlists/copiasplaylists.h"
#include "player/preescucha.h"
#include "player/reproductor.h"
#include "playlists/misplaylists.h"
#include "vdj/bridge/colavdj.h"
#include "vdj/bridge/puentevdj.h"

ModelosPlaylists ModelosPlaylists::delPrograma()
{
    ModelosPlaylists m;
    m.mis = Programa::buscar<MisPlaylists>();
    m.copias = Programa::buscar<CopiasPlaylists>();
    m.dl = Programa::buscar<Descargas>();
    m.nav = Programa::buscar<Navegacion>();
    m.estado = Programa::buscar<EstadoVecinos>();
    m.avisos = Programa::buscar<Avisos>();
    m.red = Programa::buscar<Red>();
    m.puente = Programa::buscar<PuenteVDJ>();
    // The queue is made after the playlists' menus are lent; it is looked up when a menu is built.
    m.cola = Programa::buscar<ColaVDJ>();
    // Each one when the program built it: the window's other parts may come without the player.
    m.fila = {Programa::buscar<Reproductor>(), m.dl,  Programa::buscar<Seleccion>(), Programa::buscar<PreEscucha>(),
              m.red,                           m.estado, Programa::buscar<VecinosFila>()};
    m.vecinos = Programa::buscar<VecinosMiPlaylist>();
    return m;
}

bool ModelosPlaylists::conectado() const
{
    return puente && puente->conectado();
}

bool ModelosPlaylists::compa() const
{
    return estado && estado->compa();
}

bool ModelosPlaylists::conRed() const
{
    return !red || red->conectada();
}
