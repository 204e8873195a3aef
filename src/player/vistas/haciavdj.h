#pragma once

#include "records/tema.h"

#include <QList>

class Descargas;
class MandosColaVDJ;
class PreEscucha;
class PuenteVDJ;
class Reproductor;
class VecinosFila;
struct VecinosPantallasReproductor;

// The one place that decides where a play request goes: while the booth plugin answers, the program
// is VirtualDJ's browser and the track is loaded into VirtualDJ's free deck; otherwise the
// program's own player plays it within its list.
class HaciaVDJ
{
public:
    // The models the hand-off and the track menu act on, and what later parts lend them (VirtualDJ's
    // deck queue; the likes' and playlists' menu entries); tests give their own.
    struct Modelos
    {
        PuenteVDJ* p = nullptr;
        Reproductor* rep = nullptr;
        PreEscucha* pre = nullptr;
        Descargas* dl = nullptr;
        VecinosPantallasReproductor* vecinos = nullptr;
        VecinosFila* filas = nullptr;

        static Modelos delPrograma();
    };

    HaciaVDJ() = delete;

    // The bridge to VirtualDJ's plugin is connected.
    static bool activo(const Modelos& m = Modelos::delPrograma());
    // VirtualDJ's deck queue. Until it is built nothing can be handed to VirtualDJ: a request while
    // connected is logged and goes nowhere (never to the program's player), and the menu's deck
    // entries are greyed out.
    static MandosColaVDJ* cola(const Modelos& m = Modelos::delPrograma());
    // Hands a play request (a double click, a play button, a list played in order) to VirtualDJ's
    // free deck or to the program's player with `lista` as its list.
    static void tocar(const Tema& t, const QList<Tema>& lista, const Modelos& m = Modelos::delPrograma());
    // VirtualDJ deck `n` (1 = A, 2 = B) can take a track: not reported, or not playing.
    static bool libre(int n, const Modelos& m = Modelos::delPrograma());
};
