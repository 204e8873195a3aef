#include "install/instalar.h"

#include "app/delegado.h"
#include "base/programa.h"
#include "install/cierre.h"

namespace partes::instalacion {

void instalar(Programa& programa)
{
    Cierre& cierre = programa.crear<Cierre>();
    Delegado& delegado = Programa::de<Delegado>();
    delegado.conectar(Delegado::Paso::alArrancar, [&cierre] { cierre.alArrancar(); });
    delegado.conectar(Delegado::Paso::alCerrar, [&cierre] { cierre.alCerrar(); });
    programa.marcar(Parte::instalacion);
}

} // namespace partes::instalacion
