#pragma once

#include "records/tema.h"

#include <QList>

#include <functional>

class Descargas;
class PreEscucha;
class PuenteVDJ;
class Reproductor;
class VecinosFila;

// The one place that decides where a play request goes: while the booth plugin answers, the program
// is VirtualDJ's browser and the track is loaded into VirtualDJ's free deck; otherwise the
// program's own player plays it within its list.
class HaciaVDJ
{
public:
    // The models the hand-off and the track menu act on, and the likes' and playlists' menu
    // entries the track rows are lent; tests give their own.
    struct Modelos
    {
        PuenteVDJ* p = nullptr;
        Reproductor* rep = nullptr;
        PreEscucha* pre = nullptr;
        Descargas* dl = nullptr;
        VecinosFila* filas = nullptr;

        static Modelos delPrograma();
    };

    // The VirtualDJ deck queue's operations, installed by the deck queue. Until then nothing can be
    // handed to VirtualDJ: a request while connected is logged and goes nowhere (never to the
    // program's player), and the menu's deck entries are greyed out.
    struct Cola
    {
        // Deck 0 is the free deck (VirtualDJ chooses), 1 deck A, 2 deck B.
        std::function<void(const Tema&, int deck, bool forzar)> cargar;
        std::function<void(const Tema&)> mixNow;
        std::function<void(const Tema&)> anadir;
    };
    static inline Cola cola;

    HaciaVDJ() = delete;

    // The bridge to VirtualDJ's plugin is connected.
    static bool activo(const Modelos& m = Modelos::delPrograma());
    // Hands a play request (a double click, a play button, a list played in order) to VirtualDJ's
    // free deck or to the program's player with `lista` as its list.
    static void tocar(const Tema& t, const QList<Tema>& lista, const Modelos& m = Modelos::delPrograma());
    // VirtualDJ deck `n` (1 = A, 2 = B) can take a track: not reported, or not playing.
    static bool libre(int n, const Modelos& m = Modelos::delPrograma());
};
