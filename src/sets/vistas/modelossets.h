#pragma once

class AnalisisEnergia;
class Avisos;
class Descargas;
class MiVirtualDJ;
class MisSets;
class Navegacion;
class PuenteVDJ;
class Reproductor;

// What the set builder's screens and prompts read and call: the program's own by default, tests
// give theirs. A null model is a part the program has not built.
struct ModelosSets
{
    MisSets* sets = nullptr;
    Navegacion* nav = nullptr;
    Avisos* avisos = nullptr;
    Descargas* dl = nullptr;
    Reproductor* rep = nullptr;
    MiVirtualDJ* vdj = nullptr;
    AnalisisEnergia* energia = nullptr;
    PuenteVDJ* puente = nullptr;

    static ModelosSets delPrograma();
};
