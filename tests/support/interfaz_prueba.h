#pragma once

#include "nucleo_prueba.h"
#include "ui/cargadorimagenes.h"
#include "ui/instalar.h"

// The core plus what screens are drawn with, installed as the program installs it (the shared
// loader of pictures, its disk cache inside the temporary home).
struct InterfazPrueba : NucleoPrueba
{
    InterfazPrueba() { partes::interfaz::instalar(programa); }
    CargadorImagenes& imagenes() const { return CargadorImagenes::shared(); }
};
