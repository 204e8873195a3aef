#include "window/instalar.h"

#include "app/vistas/vecinospantallasapp.h"
#include "base/programa.h"
#include "player/vistas/barrareproductor.h"
#include "player/vistas/cuadrovideo.h"
#include "player/vistas/vistasvideo.h"
#include "tracks/barrapreescucha.h"
#include "window/vecinosventana.h"
#include "window/ventanaprincipal.h"

#include <QPointer>

namespace partes::ventana {

namespace {

// A widget of type W, made anew each time.
template <class W>
class PiezaNueva final : public Pieza
{
public:
    QWidget* crear() override { return new W(); }
};

// The player bar, following whether the picture is closed.
class PiezaBarraReproductor final : public Pieza
{
public:
    explicit PiezaBarraReproductor(CuadroVideo& cuadro) : m_cuadro(cuadro) {}
    QWidget* crear() override
    {
        auto* barra = new BarraReproductor();
        QObject::connect(&m_cuadro, &CuadroVideo::ocultoChanged, barra, &BarraReproductor::videoCambio);
        return barra;
    }

private:
    CuadroVideo& m_cuadro;
};

// The player's picture in the section column; it remembers the last panel made, because full screen
// opens on the screen of the window that holds it.
class PiezaPanelVideo final : public Pieza
{
public:
    QWidget* crear() override
    {
        auto* panel = new PanelVideo();
        m_panel = panel;
        return panel;
    }
    QWidget* ventana() const { return m_panel ? m_panel->window() : nullptr; }

private:
    QPointer<QWidget> m_panel;
};

} // namespace

void instalar(Programa& programa)
{
    VecinosVentana& v = programa.crear<VecinosVentana>();
    v.barraPreEscucha.conectar(&programa.crear<PiezaNueva<BarraPreEscuchaGlobal>>());
    CuadroVideo& cv = Programa::de<CuadroVideo>();
    v.barraReproductor.conectar(&programa.crear<PiezaBarraReproductor>(cv));
    auto& panel = programa.crear<PiezaPanelVideo>();
    cv.ventanaPrincipal = [&panel] { return panel.ventana(); };
    v.panelVideo.conectar(&panel);
    v.videoMini.conectar(&programa.crear<PiezaNueva<VideoMini>>());
    VecinosPantallasApp::shared().contenido.conectar(&programa.crear<PiezaNueva<VentanaPrincipal>>());
    programa.marcar(Parte::ventana);
}

} // namespace partes::ventana
