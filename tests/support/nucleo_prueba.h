#pragma once

#include "app/avisos.h"
#include "app/comandos.h"
#include "app/estadovecinos.h"
#include "app/idioma.h"
#include "app/navegacion.h"
#include "app/preferencias.h"
#include "app/red.h"
#include "app/seleccion.h"
#include "base/programa.h"

// A program context holding the core a test's models and screens reach through shared(): the
// settings store, the notes, the language (Spanish, as the test process's system is), a network state nobody watches (online), the selection,
// the published state of later parts, navigation and the menu commands (their neighbours empty). Make one in init() (after the temporary home) and drop it in
// cleanup(), so nothing one test function builds survives into the next.
struct NucleoPrueba
{

    Programa programa;
    Preferencias& preferencias = programa.crear<Preferencias>();
    Avisos& avisos = programa.crear<Avisos>();
    Idioma& idioma = programa.crear<Idioma>();
    Red& red = programa.crear<Red>(false);
    Seleccion& seleccion = programa.crear<Seleccion>();
    EstadoVecinos& estado = programa.crear<EstadoVecinos>();
    Navegacion& nav = programa.crear<Navegacion>(avisos);
    Comandos& comandos = programa.crear<Comandos>();
};
