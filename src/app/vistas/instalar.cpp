/*
 * Creates the objects of this part inside Programa, links them to the account and the delegate,
 * and then marks the part.
 */
#include "app/vistas/instalar.h"

#include "app/comandos.h"
#include "app/cuenta.h"
#include "app/delegado.h"
#include "app/vistas/teclasglobales.h"
#include "app/vistas/vecinospantallasapp.h"
#include "app/vistas/vireluna.h"
#include "base/programa.h"

#include <QCoreApplication>

namespace partes::pantallasApp {

void instalar(Programa& programa)
{
    programa.crear<VecinosPantallasApp>();
    Delegado& delegado = Programa::de<Delegado>();
    Vireluna& vireluna = programa.crear<Vireluna>(delegado);
    vireluna.conectarCuenta(Programa::de<Cuenta>());
    Comandos& comandos = Programa::de<Comandos>();
    delegado.conectar(Delegado::Paso::teclas, [&comandos] {
        // Installed on the application, the filter sees key presses before the widgets they are
        // meant for; qApp as parent owns it.
        qApp->installEventFilter(new TeclasGlobales(comandos, qApp));
    });
    programa.marcar(Parte::pantallasApp);
}

} // namespace partes::pantallasApp
