#include "app/producto.h"
#include "base/programa.h"
#include "cableado/cableado.h"
#include "platform/instancia.h"

#include <QApplication>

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

    // Ends after the event loop, before the application object: the parts go in reverse order.
    Programa programa;
    cableado::instalarPrograma(programa);
    cableado::lanzar(programa, instancia);
    return app.exec();
}
