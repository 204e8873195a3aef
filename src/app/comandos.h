#pragma once

#include "app/compania.h"
#include "base/vecino.h"
#include "records/tema.h"

#include <optional>

// The main player and pre-listening, as the menus and the two global keys drive them.
class MandosReproductor
{
public:
    virtual ~MandosReproductor() = default;
    virtual void reproducirPausar() = 0;
    virtual void siguiente() = 0;
    virtual void anterior() = 0;
    virtual double volumen() const = 0;
    virtual void fijarVolumen(double volumen) = 0;
    virtual std::optional<Tema> temaSonando() const = 0;
    virtual std::optional<Tema> temaPreEscucha() const = 0;
    virtual void preEscuchar(const Tema& tema) = 0;
    virtual void pararPreEscucha() = 0;
};

// The downloads' menu commands for a track.
class MandosDescargas
{
public:
    virtual ~MandosDescargas() = default;
    virtual void bajar(const Tema& tema) = 0;
    virtual void mostrarEnCarpeta(const Tema& tema) = 0;
};

class MandoMeGusta
{
public:
    virtual ~MandoMeGusta() = default;
    virtual void alternarMeGusta(const Tema& tema) = 0;
};

// Whether VirtualDJ runs, and whether its plugin answers.
class EstadoPuente
{
public:
    virtual ~EstadoPuente() = default;
    virtual bool abierto() const = 0;
    virtual bool conectado() const = 0;
};

// The program's own updates.
class Actualizaciones
{
public:
    virtual ~Actualizaciones() = default;
    virtual void buscar() = 0;
    // An update has been downloaded and verified.
    virtual bool lista() const = 0;
};

// Brings the settings window up (from the menu, the footer's menu and the downloads screen).
class AbreAjustes
{
public:
    virtual ~AbreAjustes() = default;
    virtual void abrirAjustes() = 0;
};

// What the menu commands and the two global keys call. A menu item whose neighbour is missing stays
// disabled, and a key with nothing to act on goes on to the window.
class Comandos
{
public:
    static Comandos& shared();

    Vecino<MandosReproductor> reproductor{"Comandos.reproductor", Parte::reproductor};
    Vecino<MandosDescargas> descargas{"Comandos.descargas", Parte::catalogo};
    Vecino<MandoMeGusta> meGusta{"Comandos.meGusta", Parte::meGusta};
    Vecino<Compania> compa{"Comandos.compa", Parte::compa};
    Vecino<EstadoPuente> puente{"Comandos.puente", Parte::puente};
    Vecino<Actualizaciones> actualizaciones{"Comandos.actualizaciones", Parte::actualizador};
    Vecino<AbreAjustes> ajustes{"Comandos.ajustes", Parte::ventanaAjustes};
};

// The track that L likes: the companion list's chosen row, the shared selection, or the playing
// track, in that order. False when there is none (or likes are not connected).
bool alternarMeGustaEscogida(Comandos& comandos = Comandos::shared());

// The space bar's action; true when it handled the key.
bool accionEspacio(Comandos& comandos = Comandos::shared());
