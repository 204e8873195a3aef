#include "services/instalar.h"

#include "app/avisos.h"
#include "app/cuenta.h"
#include "app/delegado.h"
#include "app/estadovecinos.h"
#include "app/red.h"
#include "base/programa.h"
#include "services/megusta.h"

namespace partes::meGusta {

void instalar(Programa& programa)
{
    MeGusta& megusta = programa.crear<MeGusta>(Programa::de<Cuenta>(), Programa::de<Avisos>(),
                                               Programa::de<EstadoVecinos>(), Programa::de<Red>());
    // The first frame does not wait for the file.
    Programa::de<Delegado>().conectar(Delegado::Paso::meGusta, [&megusta] { megusta.cargar(); });
    // Marked installed with the hearts and the likes screen, which lend the rows and the window
    // their pieces.
}

} // namespace partes::meGusta
