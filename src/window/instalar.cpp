#include "window/instalar.h"

#include "app/vistas/vecinospantallasapp.h"
#include "base/programa.h"
#include "player/vistas/barrareproductor.h"
#include "player/vistas/vistasvideo.h"
#include "playlists/misplaylists.h"
#include "tracks/barrapreescucha.h"
#include "window/vecinosventana.h"
#include "window/ventanaprincipal.h"

namespace partes::ventana {

namespace {

// A widget of type W, made anew each time.
template <class W>
class PiezaNueva final : public Pieza
{
public:
    QWidget* crear() override { return new W(); }
};

class ArranqueDeMisPlaylists final : public ArranqueMisPlaylists
{
public:
    explicit ArranqueDeMisPlaylists(MisPlaylists& mis) : m_mis(mis) {}
    void arrancar() override { m_mis.arrancar(); }

private:
    MisPlaylists& m_mis;
};

} // namespace

void instalar(Programa& programa)
{
    VecinosVentana& v = programa.crear<VecinosVentana>();
    v.barraPreEscucha.conectar(&programa.crear<PiezaNueva<BarraPreEscuchaGlobal>>());
    // The bar follows whether the picture is closed; the panel tells the video frame where it is, so
    // full screen opens on the screen of the window that holds it.
    v.barraReproductor.conectar(&programa.crear<PiezaNueva<BarraReproductor>>());
    v.panelVideo.conectar(&programa.crear<PiezaNueva<PanelVideo>>());
    v.videoMini.conectar(&programa.crear<PiezaNueva<VideoMini>>());
    v.arrancarMisPlaylists.conectar(&programa.crear<ArranqueDeMisPlaylists>(Programa::de<MisPlaylists>()));
    VecinosPantallasApp::shared().contenido.conectar(&programa.crear<PiezaNueva<VentanaPrincipal>>());
    programa.marcar(Parte::ventana);
}

} // namespace partes::ventana
