#include "app/comandos.h"
#include "app/cuenta.h"
#include "app/delegado.h"
#include "app/navegacion.h"
#include "app/perfil.h"
#include "app/producto.h"
#include "app/red.h"
#include "app/tamanoui.h"
#include "app/vireluna.h"
#include "app/vistaentrada.h"
#include "catalogue/descargas.h"
#include "catalogue/motor.h"
#include "install/cierre.h"
#include "platform/instancia.h"
#include "platform/senales.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/library/mivirtualdj.h"

#include <QApplication>
#include <QStackedWidget>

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
    delegado.conectar(Paso::teclas, [] { qApp->installEventFilter(new TeclasGlobales(Comandos::shared(), qApp)); });
    delegado.conectar(Paso::puenteVDJ, [] {
        PuenteVDJ& puente = PuenteVDJ::shared();
        QObject::connect(&puente, &PuenteVDJ::refrescarBiblioteca, &MiVirtualDJ::shared(), &MiVirtualDJ::refrescar);
        Cuenta::shared().vdjCorriendo = [] { return PuenteVDJ::shared().abierto(); };
        puente.arrancar();
    });
    delegado.conectar(Paso::miVirtualDJ, [] { MiVirtualDJ::shared().arrancar(); });
}

} // namespace

int main(int argc, char* argv[])
{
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

    Delegado delegado;
    conectarPasos(delegado);
    Vireluna vireluna(delegado);
    // Until the main window's own content exists: the sign-in screen while nobody is signed in.
    vireluna.contenidoPrincipal = [] {
        auto* pila = new QStackedWidget();
        pila->addWidget(new VistaEntrada());
        pila->addWidget(new QWidget());
        const auto mostrar = [pila] { pila->setCurrentIndex(Cuenta::shared().dentro() ? 1 : 0); };
        QObject::connect(&Cuenta::shared(), &Cuenta::dentroChanged, pila, mostrar);
        mostrar();
        return pila;
    };
    vireluna.construirEscenas();
    vireluna.conectarCuenta(Cuenta::shared());

    QObject::connect(&instancia, &plataforma::InstanciaUnica::reabrir, &vireluna, &Vireluna::reabrir);
    plataforma::SenalesFin senales;
    QObject::connect(&senales, &plataforma::SenalesFin::terminar, &app, &QCoreApplication::quit);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegado, &Delegado::alTerminar);

    QMetaObject::invokeMethod(&delegado, &Delegado::alTerminarArranque, Qt::QueuedConnection);
    return app.exec();
}
