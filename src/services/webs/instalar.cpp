/*
 * Creates the shared profiles, ties sign-out to them and registers a factory for each web section.
 * The factories capture nothing and look up their services when called.
 */
#include "services/webs/instalar.h"

#include "app/avisos.h"
#include "app/cuenta.h"
#include "app/navegacion.h"
#include "app/preferencias.h"
#include "base/programa.h"
#include "services/webs/perfilesweb.h"
#include "services/webs/vistacrm.h"
#include "services/webs/vistaflyers.h"
#include "services/webs/webflyers.h"
#include "ui/pantallas.h"

namespace partes::webs {

void instalar(Programa& programa)
{
    // Starts no web engine: PerfilesWeb makes a profile only when crm() or flyers() asks for one.
    PerfilesWeb& perfiles = programa.crear<PerfilesWeb>();
    QObject::connect(&Programa::de<Cuenta>(), &Cuenta::olvidarSesionWeb, &perfiles, &PerfilesWeb::olvidarCRM);

    pantallas::registrar(Seccion::Caso::crm, [](const Seccion&, pantallas::Contexto&) -> QWidget* {
        return new VistaCRM(Programa::de<Cuenta>(), Programa::de<Preferencias>(), Programa::de<PerfilesWeb>());
    });
    pantallas::registrar(Seccion::Caso::flyers, [](const Seccion&, pantallas::Contexto&) -> QWidget* {
        return new VistaFlyers(Programa::de<Cuenta>(), Programa::de<Preferencias>(), Programa::de<PerfilesWeb>(),
                               Programa::de<Avisos>());
    });
    // The address is had at once, so the pane is built directly, with no spinner before it.
    pantallas::registrar(Seccion::Caso::clasificados, [](const Seccion&, pantallas::Contexto&) -> QWidget* {
        return new WebFlyers(Navegacion::urlClasificados(), Programa::de<PerfilesWeb>(), Programa::de<Cuenta>(),
                             Programa::de<Avisos>());
    });
    programa.marcar(Parte::webs);
}

} // namespace partes::webs
