/*
 * Creates the core's objects in the program, in order of dependence, and wires the ones that need
 * each other. Idioma reads the settings while it is being built, so Preferencias comes first.
 * Avisos and AccesoAdmin precede Navegacion, and Cuenta precedes Perfil, because they are passed
 * by reference.
 */
#include "app/instalar.h"

#include "app/accesoadmin.h"
#include "app/avisos.h"
#include "app/comandos.h"
#include "app/cuenta.h"
#include "app/delegado.h"
#include "app/estadovecinos.h"
#include "app/idioma.h"
#include "app/navegacion.h"
#include "app/perfil.h"
#include "app/preferencias.h"
#include "app/red.h"
#include "app/seleccion.h"
#include "app/tamanoui.h"
#include "base/programa.h"

namespace partes::nucleo {

void instalar(Programa& programa)
{
    programa.crear<Preferencias>();
    Avisos& avisos = programa.crear<Avisos>();
    avisos.decirDanados();
    programa.crear<Idioma>();
    programa.crear<Red>(true);
    programa.crear<Seleccion>();
    programa.crear<EstadoVecinos>();
    AccesoAdmin& acceso = programa.crear<AccesoAdmin>();
    programa.crear<Navegacion>(avisos, acceso);
    // Reads the stored session (bounded), so the first screen knows whether a member is signed in.
    Cuenta& cuenta = programa.crear<Cuenta>();
    programa.crear<Perfil>(cuenta, avisos);
    programa.crear<Comandos>();
    Delegado& delegado = programa.crear<Delegado>();
    delegado.cuenta.conectar(&cuenta);
    delegado.conectar(Delegado::Paso::olvidarEscala, [] { TamanoUI::olvidarSiApagado(); });
    // Marked last, once the whole core has been created and connected.
    programa.marcar(Parte::nucleo);
}

} // namespace partes::nucleo
