#pragma once

#include "records/tema.h"

#include <QObject>

#include <functional>
#include <optional>

// What the menu commands and the two global keys call. Each later part of the program connects its
// own entries; a menu item whose entry is missing stays disabled, and a key with nothing to act on
// goes on to the window.
struct Comandos
{
    // The player.
    std::function<void()> reproducirPausar;
    std::function<void()> siguiente;
    std::function<void()> anterior;
    std::function<double()> volumen;
    std::function<void(double)> fijarVolumen;
    std::function<std::optional<Tema>()> temaSonando;
    // Pre-listening.
    std::function<std::optional<Tema>()> temaPreEscucha;
    std::function<void(const Tema&)> preEscuchar;
    std::function<void()> pararPreEscucha;
    // Likes.
    std::function<void(const Tema&)> alternarMeGusta;
    // Downloads.
    std::function<void(const Tema&)> bajar;
    std::function<void(const Tema&)> mostrarEnCarpeta;
    // Companion mode and its list; the DJ program's bridge.
    std::function<bool()> modoCompa;
    std::function<void()> alternarModo;
    std::function<std::optional<Tema>()> seleccionCompa;
    std::function<bool()> puenteConectado;
    // Updates.
    std::function<void()> buscarActualizaciones;

    static Comandos& shared();
};

// The track that L likes: the companion list's chosen row, the shared selection, or the playing
// track, in that order. False when there is none (or likes are not connected).
bool alternarMeGustaEscogida(Comandos& comandos = Comandos::shared());

// The space bar's action; true when it handled the key.
bool accionEspacio(Comandos& comandos = Comandos::shared());
