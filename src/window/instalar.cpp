#include "window/instalar.h"

#include "app/vistas/vecinospantallasapp.h"
#include "base/programa.h"
#include "player/vistas/barrareproductor.h"
#include "player/vistas/cuadrovideo.h"
#include "player/vistas/vistasvideo.h"
#include "tracks/barrapreescucha.h"
#include "window/vecinosventana.h"
#include "window/ventanaprincipal.h"

namespace partes::ventana {

namespace {
class ContenidoVentana final : public Pieza
{
public:
    QWidget* crear() override { return new VentanaPrincipal(); }
};
} // namespace

void instalar(Programa& programa)
{
    VecinosVentana& v = programa.crear<VecinosVentana>();
    // The section column shows the bar of what is pre-listened.
    v.barraPreEscucha = [] { return new BarraPreEscuchaGlobal(); };
    // The player bar under the sidebar split, following whether the picture is closed.
    CuadroVideo& cv = Programa::de<CuadroVideo>();
    v.barraReproductor = [&cv] {
        auto* barra = new BarraReproductor();
        QObject::connect(&cv, &CuadroVideo::ocultoChanged, barra, &BarraReproductor::videoCambio);
        return barra;
    };
    // The section column shows the player's picture in its panel or corner; the panel tells the video
    // frame where it is, so full screen opens on the screen of the window that holds it.
    v.panelVideo = [] { return new PanelVideo(); };
    v.videoMini = [] { return new VideoMini(); };
    VecinosPantallasApp::shared().contenido.conectar(&programa.crear<ContenidoVentana>());
    programa.marcar(Parte::ventana);
}

} // namespace partes::ventana
