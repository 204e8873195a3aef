/*
 * Wires the interface part into the program, marking it present only after its image loader and
 * its connection are in place.
 */
#include "ui/instalar.h"

#include "app/producto.h"
#include "app/seleccion.h"
#include "base/programa.h"
#include "base/rutas.h"
#include "ui/cargadorimagenes.h"
#include "ui/colores.h"
#include "ui/teclado.h"

namespace partes::interfaz {

void instalar(Programa& programa)
{
    adelantarPortadaVireluna();
    programa.crear<CargadorImagenes>(rutas::caches() + u'/' + Producto::nombre() + QStringLiteral("/imagenes"));
    // No receiver object is given, so the connection lasts as long as the Seleccion.
    QObject::connect(&Programa::de<Seleccion>(), &Seleccion::escogida, [] { soltarTeclado(); });
    programa.marcar(Parte::interfaz);
}

} // namespace partes::interfaz
