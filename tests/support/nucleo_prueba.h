#pragma once

#include "app/avisos.h"
#include "app/preferencias.h"
#include "app/programa.h"

// A program context holding the core a test's models and screens reach through shared(): the
// settings store and the notes. Make one in init() (after the temporary home) and drop it in
// cleanup(), so nothing one test function builds survives into the next.
struct NucleoPrueba
{
    Programa programa;
    Preferencias& preferencias = programa.crear<Preferencias>();
    Avisos& avisos = programa.crear<Avisos>();
};
