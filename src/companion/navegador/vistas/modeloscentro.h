#pragma once

#include "player/vistas/haciavdj.h"
#include "tracks/filatema.h"

class ArrastreCompa;
class Cola;
class ColaVDJ;
class FabricaMedios;
class ListaCompa;
class MisPlaylists;
class Preferencias;

// What the central list shows and acts on: its model, the settings, the house queue, the member's
// playlists, VirtualDJ's deck queue, the track rows' models, where a play request goes (the bridge
// among them) and the console's drag. The program passes its own; tests give theirs, and a null one
// is left out of the screen.
struct ModelosCentro
{
    ListaCompa* lc = nullptr;
    Preferencias* pref = nullptr;
    Cola* cola = nullptr;
    MisPlaylists* mis = nullptr;
    ColaVDJ* colaVDJ = nullptr;
    FabricaMedios* medios = nullptr;
    ModelosFila fila;
    HaciaVDJ::Modelos hacia;
    ArrastreCompa* arrastre = nullptr;
    // The set builder's edition: the energy badges and movement buttons.
    bool ostrial = false;

    static ModelosCentro delPrograma();
};
