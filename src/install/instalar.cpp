/*
 * Creates Cierre and PluginsVDJ and hooks their work to named steps of Delegado. Nothing here
 * starts a plugin or calls the launch and close handlers; that happens when the steps run. The
 * lambdas hold references, so the objects must outlive those steps.
 */
#include "install/instalar.h"

#include "app/cuenta.h"
#include "app/delegado.h"
#include "app/estadovecinos.h"
#include "app/preferencias.h"
#include "base/programa.h"
#include "catalogue/descargas.h"
#include "companion/modo.h"
#include "install/cierre.h"
#include "install/pluginvdj.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/library/carpetasvdj.h"

namespace partes::instalacion {

void instalar(Programa& programa)
{
    // The reports part fetches this object with Programa::de, so this function has to run before
    // partes::informes::instalar.
    Cierre& cierre = programa.crear<Cierre>();
    Delegado& delegado = Programa::de<Delegado>();
    delegado.conectar(Delegado::Paso::alArrancar, [&cierre] { cierre.alArrancar(); });
    delegado.conectar(Delegado::Paso::alCerrar, [&cierre] { cierre.alCerrar(); });
    programa.marcar(Parte::instalacion);
}

} // namespace partes::instalacion

namespace partes::plugins {

void instalar(Programa& programa)
{
    Modo& modo = Programa::de<Modo>();
    CarpetasVDJ& carpetas = Programa::de<CarpetasVDJ>();
    // The window and the default folders are passed as functions, so both are looked up when they
    // are needed, not while installing.
    PluginsVDJ& plugins = programa.crear<PluginsVDJ>(PluginVDJ::Entorno{
        Programa::de<PuenteVDJ>(), Programa::de<Cuenta>(), Programa::de<EstadoVecinos>(), Programa::de<Preferencias>(),
        [&modo] { return modo.ventana(); }, Programa::de<Descargas>(), [&carpetas] { carpetas.ponerPorDefectoSiNueva(); }});

    // The browser folders' notices follow the booth plugin.
    carpetas.plugin.conectar(&plugins.palcoral);
    // The loop takes pointers to members of one type, so the three signals must keep the same
    // signature; each of them calls avisarPlugin.
    for (const auto senal : {&PluginVDJ::estadoChanged, &PluginVDJ::enDiscoChanged, &PluginVDJ::corriendoChanged})
        QObject::connect(&plugins.palcoral, senal, &carpetas, &CarpetasVDJ::avisarPlugin);

    Delegado& delegado = Programa::de<Delegado>();
    delegado.conectar(Delegado::Paso::pluginVDJ, [&plugins] { plugins.palcoral.arrancar(); });
    delegado.conectar(Delegado::Paso::pluginZenobra, [&plugins] { plugins.zenobra.arrancar(); });
    // Marked installed by its views (partes::pantallasPlugins), which come after the screens they fill.
}

} // namespace partes::plugins
