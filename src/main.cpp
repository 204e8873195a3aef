#include "app/comandos.h"
#include "app/cuenta.h"
#include "app/delegado.h"
#include "app/navegacion.h"
#include "app/perfil.h"
#include "app/preferencias.h"
#include "app/programa.h"
#include "app/producto.h"
#include "app/red.h"
#include "app/seleccion.h"
#include "app/tamanoui.h"
#include "app/vistas/teclasglobales.h"
#include "app/vistas/vireluna.h"
#include "catalogue/descargas.h"
#include "catalogue/motor.h"
#include "catalogue/vistas/vistacarpeta.h"
#include "catalogue/vistas/vistamisdescargas.h"
#include "install/cierre.h"
#include "platform/instancia.h"
#include "platform/senales.h"
#include "player/preescucha.h"
#include "player/reproductor.h"
#include "player/vistas/barrareproductor.h"
#include "player/vistas/cuadrovideo.h"
#include "player/vistas/vistahistorial.h"
#include "player/vistas/vistasvideo.h"
#include "tracks/barrapreescucha.h"
#include "tracks/filatema.h"
#include "tracks/vistas/vistabuscar.h"
#include "ui/teclado.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/library/mivirtualdj.h"
#include "window/pantallas.h"
#include "window/vecinosventana.h"
#include "window/ventanaprincipal.h"

#include <QApplication>

#include <QPointer>

#include <algorithm>
#include <memory>

namespace {

// Where each part of the program joins the launch and quit order. Parts that do not exist yet have
// no line here, and their steps are passed over.
void conectarPasos(Delegado& delegado)
{
    using Paso = Delegado::Paso;
    delegado.conectar(Paso::olvidarEscala, [] { TamanoUI::olvidarSiApagado(); });
    delegado.conectar(Paso::alArrancar, [] { Cierre::shared().alArrancar(); });
    delegado.conectar(Paso::instalarMotor, [] { return Motor::instalarSiFalta(); });
    delegado.conectar(Paso::alCerrar, [] { Cierre::shared().alCerrar(); });
    delegado.conectar(Paso::limpiarCache, [] { Descargas::shared().limpiarCache(); });
    delegado.conectar(Paso::teclas, [] { qApp->installEventFilter(new TeclasGlobales(Comandos::shared(), qApp)); });
    delegado.conectar(Paso::puenteVDJ, [] {
        PuenteVDJ& puente = PuenteVDJ::shared();
        QObject::connect(&puente, &PuenteVDJ::refrescarBiblioteca, &MiVirtualDJ::shared(), &MiVirtualDJ::refrescar);
        Cuenta::shared().vdjCorriendo = [] { return PuenteVDJ::shared().abierto(); };
        puente.arrancar();
    });
    delegado.conectar(Paso::miVirtualDJ, [] { MiVirtualDJ::shared().arrancar(); });
}

// The player answers the menus, the global keys and the media keys (MPRIS registers with the
// first use of the player, so it is created at launch).
void conectarReproductor()
{
    Reproductor& rep = Reproductor::shared();
    PreEscucha& pre = PreEscucha::shared();
    Comandos& c = Comandos::shared();
    c.reproducirPausar = [&rep] { rep.alternar(); };
    c.siguiente = [&rep] { rep.siguiente(); };
    c.anterior = [&rep] { rep.anterior(); };
    c.volumen = [&rep] { return double(rep.volumen()); };
    c.fijarVolumen = [&rep](double v) { rep.setVolumen(float(std::clamp(v, 0.0, 1.0))); };
    c.temaSonando = [&rep] { return rep.actual(); };
    c.temaPreEscucha = [&pre] { return pre.tema(); };
    c.preEscuchar = [&pre](const Tema& t) { pre.escuchar(t); };
    c.pararPreEscucha = [&pre] { pre.parar(); };
    // The listening cache never prunes the track that plays.
    Descargas::claveSonando = [] {
        const std::optional<Tema>& a = Reproductor::shared().actual();
        return a ? std::optional<QString>(a->clave()) : std::nullopt;
    };
    QObject::connect(&Cuenta::shared(), &Cuenta::detenerReproductor, &rep, &Reproductor::detener);
}

// Track rows show the pre-listen button in companion mode; the section column shows the bar of what
// is pre-listened.
void conectarFilas()
{
    EstadoVecinos& estado = EstadoVecinos::shared();
    FilaTema::modoCompa = [&estado] { return estado.compa(); };
    QObject::connect(&estado, &EstadoVecinos::compaChanged, &AvisoFilas::shared(), [] { AvisoFilas::repintar(); });
    VecinosVentana::shared().barraPreEscucha = [] { return new BarraPreEscuchaGlobal(); };
}

// The player bar under the sidebar split and the history section. The video frame lends the bar its
// way back to a closed picture; the external screen and the likes lend theirs through
// BarraReproductor::vecinosDelPrograma() once they exist (a bar told nothing leaves them out).
void conectarBarra()
{
    CuadroVideo& cv = CuadroVideo::shared();
    BarraReproductor::Vecinos& vb = BarraReproductor::vecinosDelPrograma();
    vb.videoOculto = [&cv] { return cv.oculto(); };
    vb.mostrarVideo = [&cv] { cv.mostrar(); };
    VecinosVentana::shared().barraReproductor = [&cv] {
        auto* barra = new BarraReproductor();
        QObject::connect(&cv, &CuadroVideo::ocultoChanged, barra, &BarraReproductor::videoCambio);
        return barra;
    };
    pantallas::registrar(Seccion::Caso::historial,
                         [](const Seccion&, pantallas::Contexto&) { return new VistaHistorial(); });
}

// The search section shows the search screen over the window's query text; every change of the
// text reaches the screen, which searches after the typing pause.
void conectarBuscar()
{
    pantallas::registrar(Seccion::Caso::buscar, [](const Seccion&, pantallas::Contexto& contexto) -> QWidget* {
        TextoBusqueda* q = &contexto.q;
        auto* vista = new VistaBuscar(q->texto(), Descargas::shared(), Red::shared());
        QObject::connect(q, &TextoBusqueda::textoChanged, vista, &VistaBuscar::setQ);
        return vista;
    });
}

// The section column shows the player's picture in its panel or corner; full screen opens on the
// screen of the window that holds the panel.
void conectarVideo()
{
    CuadroVideo& cv = CuadroVideo::shared();
    auto panel = std::make_shared<QPointer<QWidget>>();
    cv.ventanaPrincipal = [panel]() -> QWidget* { return *panel ? (*panel)->window() : nullptr; };
    VecinosVentana& v = VecinosVentana::shared();
    v.panelVideo = [panel] {
        auto* p = new PanelVideo();
        *panel = p;
        return p;
    };
    v.videoMini = [] { return new VideoMini(); };
}

// The folder screen and the downloads screen, for their sections. Another folder picked while the
// folder screen shows is handed to the same screen.
void conectarCarpetaYDescargas()
{
    pantallas::registrar(
        Seccion::Caso::carpeta,
        [](const Seccion& seccion, pantallas::Contexto&) -> QWidget* {
            const CarpetaPool* carpeta = seccion.como<CarpetaPool>();
            return carpeta ? new VistaCarpeta(*carpeta) : nullptr;
        },
        [](QWidget* pantalla, const Seccion& seccion) {
            auto* vista = qobject_cast<VistaCarpeta*>(pantalla);
            if (const CarpetaPool* carpeta = seccion.como<CarpetaPool>(); vista && carpeta)
                vista->setCarpeta(*carpeta);
        });
    pantallas::registrar(Seccion::Caso::descargas,
                         [](const Seccion&, pantallas::Contexto&) -> QWidget* { return new VistaMisDescargas(); });
}

} // namespace

int main(int argc, char* argv[])
{
    Programa programa;
    programa.crear<Preferencias>();
    QApplication app(argc, argv);
    QApplication::setApplicationName(Producto::nombre());
    QApplication::setOrganizationName(Producto::nombre());
    QApplication::setApplicationDisplayName(Producto::nombre());
    // Closing the last window leaves the program running, as on the Mac.
    QApplication::setQuitOnLastWindowClosed(false);

    plataforma::InstanciaUnica instancia(QStringLiteral("vireluna-") + Producto::actual());
    if (!instancia.tomar())
        return 0;

    // The download manager shows the floating note and knows what plays without the network.
    TamanoUI::nota = [](const QString& texto) { Descargas::shared().setNota(texto); };
    Red::esLocal = [](const Tema& tema) { return Descargas::shared().esLocal(tema); };
    Navegacion::vecinos().nota = [](const QString& texto) { Descargas::shared().setNota(texto); };
    QObject::connect(&Perfil::shared(), &Perfil::nota, &Descargas::shared(),
                     [](const QString& texto) { Descargas::shared().setNota(texto); });
    QObject::connect(&Perfil::shared(), &Perfil::aviso, &Descargas::shared(),
                     [](const QString& texto) { Descargas::shared().setAviso(texto); });

    // Choosing a track ends any text editing.
    QObject::connect(&Seleccion::shared(), &Seleccion::escogida, [] { soltarTeclado(); });
    conectarReproductor();
    conectarFilas();
    conectarBarra();
    conectarBuscar();
    conectarVideo();
    conectarCarpetaYDescargas();
    Delegado delegado;
    conectarPasos(delegado);
    Vireluna vireluna(delegado);
    vireluna.contenidoPrincipal = [] { return new VentanaPrincipal(); };
    vireluna.construirEscenas();
    vireluna.conectarCuenta(Cuenta::shared());

    QObject::connect(&instancia, &plataforma::InstanciaUnica::reabrir, &vireluna, &Vireluna::reabrir);
    plataforma::SenalesFin senales;
    QObject::connect(&senales, &plataforma::SenalesFin::terminar, &app, &QCoreApplication::quit);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegado, &Delegado::alTerminar);

    QMetaObject::invokeMethod(&delegado, &Delegado::alTerminarArranque, Qt::QueuedConnection);
    return app.exec();
}
