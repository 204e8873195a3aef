#pragma once

#include "base/vecino.h"
#include "tracks/filatema.h"

#include <QString>

class Avisos;
class ColaVDJ;
class CopiasPlaylists;
class Descargas;
class EstadoVecinos;
class MisPlaylists;
class Navegacion;
class PuenteVDJ;
class QWidget;
class Red;

// The community's panel that shares one of the member's playlists on their DJ profile, at the foot
// of the playlist's header.
class PanelCompartir
{
public:
    virtual ~PanelCompartir() = default;
    virtual QWidget* crear(const QString& id, QWidget* padre) = 0;
};

// What the playlist's page takes from the parts after it.
class VecinosMiPlaylist
{
public:
    Vecino<PanelCompartir> compartir{"VistaMiPlaylist.compartir", Parte::comunidad};
};

// What the member's playlists' screens and menus read and call; the program's own by default,
// tests give theirs. A null bridge or queue is VirtualDJ not connected.
struct ModelosPlaylists
{
    MisPlaylists* mis = nullptr;
    CopiasPlaylists* copias = nullptr;
    Descargas* dl = nullptr;
    Navegacion* nav = nullptr;
    EstadoVecinos* estado = nullptr;
    Avisos* avisos = nullptr;
    Red* red = nullptr;
    PuenteVDJ* puente = nullptr;
    ColaVDJ* cola = nullptr;
    // The track rows' models (player, selection, pre-listening, the rows' neighbours).
    ModelosFila fila;
    VecinosMiPlaylist* vecinos = nullptr;

    static ModelosPlaylists delPrograma();

    bool conectado() const;
    bool compa() const;
    bool conRed() const;
};
