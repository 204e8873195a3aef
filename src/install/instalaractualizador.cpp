/*
 * Creates the updater with the program's downloads in its surroundings, then connects it to the
 * delegate's steps and to the update hooks of the delegate and the commands.
 */
#include "install/instalaractualizador.h"

#include "app/comandos.h"
#include "app/delegado.h"
#include "base/programa.h"
#include "catalogue/descargas.h"
#include "install/acomodar.h"
#include "install/actualizador.h"

namespace partes::actualizador {

void instalar(Programa& programa)
{
    Actualizador& act = programa.crear<Actualizador>(Actualizador::Entorno::delPrograma(Programa::de<Descargas>()));
    Delegado& delegado = Programa::de<Delegado>();
    delegado.conectar(Delegado::Paso::acomodar, [] { Acomodar::alAbrir(); });
    // The steps run later and keep a reference, so the updater must outlive them.
    delegado.conectar(Delegado::Paso::actualizador, [&act] { act.arrancar(); });
    delegado.conectar(Delegado::Paso::instalarActualizacion, [&act] { act.instalar(false); });
    delegado.actualizaciones.conectar(&act);
    Comandos::shared().actualizaciones.conectar(&act);
}

} // namespace partes::actualizador
