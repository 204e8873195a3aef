#pragma once

#include "support/entorno.h"
#include "support/nucleo_prueba.h"

// The temporary home with the core built inside it, for the many tests whose models reach the
// settings store: made in init() and dropped in cleanup() as one, the core first.
struct HogarConNucleo : HogarTemporal
{
    NucleoPrueba nucleo;
};
