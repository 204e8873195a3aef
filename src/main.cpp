#include "app/informacion.h"
#include "app/producto.h"
#include "base/rutas.h"
#include "base/programa.h"
#include "cableado/cableado.h"
#include "platform/adelantado.h"
#include "platform/fallos.h"
#include "platform/instancia.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    const plataforma::Adelantado letras(plataforma::Adelantado::Que::letras);
    // Wayland lets no program see or place other programs' windows, nor take a key from them: the
    // companion follows VirtualDJ only on X11, so where an X display exists (XWayland too) the
    // program runs on it unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // The web panes' engine shares the window's graphics contexts: it asks before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(Producto::nombre());
    QApplication::setOrganizationName(Producto::nombre());
    QApplication::setApplicationDisplayName(Producto::nombre());
    // Closing the last window leaves the program running, as on the Mac.
    QApplication::setQuitOnLastWindowClosed(false);

    plataforma::InstanciaUnica instancia(QStringLiteral("vireluna-") + Producto::actual());
    if (!instancia.tomar())
        return 0;
    // A run that dies of a fatal signal leaves its own crash report for the next start.
    plataforma::instalarInformeFallos(rutas::informesFallo(), informacion::version());

    // Ends after the event loop, before the application object: the parts go in reverse order.
    Programa programa;
    cableado::instalarPrograma(programa);
    cableado::lanzar(programa, instancia);
    return app.exec();
}
