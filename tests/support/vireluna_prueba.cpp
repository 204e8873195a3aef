// The program as the walkthroughs' tests run it: the same wiring and launch as src/main.cpp, but
// every address off this machine leads to a closed port, the service's web address to the test's
// fake, the edition is the one the test names, and the engine the test installed in the home stays
// as it is. Started as a child with a home and runtime folder of its own; the test ends it with
// SIGTERM.
//
//   VRLN_PRUEBA_SERVICIO   the fake service's address ("http://127.0.0.1:<port>")
//   VRLN_PRUEBA_EDICION    "vireluna" or "ostrial" (default: the build's)
//   VRLN_PRUEBA_MOTOR      "real": the launch installs the program's own engine in the home
#include "app/informacion.h"
#include "app/producto.h"
#include "base/programa.h"
#include "cableado/cableado.h"
#include "catalogue/motor.h"
#include "platform/instancia.h"
#include "support/direcciones.h"
#include "support/nucleo_prueba.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Before anything reads the embedded information: the edition is read once.
    prueba::cerrarAfuera();
    const QString servicio = qEnvironmentVariable("VRLN_PRUEBA_SERVICIO");
    if (!servicio.isEmpty())
        prueba::apuntar(QUrl(servicio));
    const QString edicion = qEnvironmentVariable("VRLN_PRUEBA_EDICION");
    if (!edicion.isEmpty()) {
        QJsonObject info = informacion::datos();
        info.insert(QStringLiteral("VRLNProducto"), edicion);
        informacion::sustituir(info);
    }
    // The test's fake engine is the engine: the launch must not unpack the real one over it, unless
    // the test wants the real one.
    if (qEnvironmentVariable("VRLN_PRUEBA_MOTOR") != QStringLiteral("real"))
        Motor::usarArchivo(QString());

    QApplication::setApplicationName(Producto::nombre());
    QApplication::setOrganizationName(Producto::nombre());
    QApplication::setApplicationDisplayName(Producto::nombre());
    QApplication::setQuitOnLastWindowClosed(false);

    plataforma::InstanciaUnica instancia(QStringLiteral("vireluna-") + Producto::actual());
    if (!instancia.tomar())
        return 0;
    Programa programa;
    cableado::instalarPrograma(programa);
    cableado::lanzar(programa, instancia);
    return app.exec();
}
