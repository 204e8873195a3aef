#pragma once

#include <QList>
#include <QString>

// The parts of the program that lend their neighbours something, as the wiring knows them. The
// first ones exist; the rest are the parts still to come, named so that every neighbour that waits
// for one says so.
enum class Parte {
    // Built.
    nucleo,                // session, transport, navigation, network, language, settings, notes
    instalacion,           // the action log and the run marker
    catalogo,              // pool catalogue, download engine, downloads
    reproductor,           // the main player and pre-listening
    puente,                // the VirtualDJ bridge
    biblioteca,            // the VirtualDJ library index
    interfaz,              // palette, icons, fonts, panels
    pistas,                // the track widgets
    pantallasApp,          // the shell, its menus and keys, the sign-in screen
    pantallasCatalogo,     // folder and downloads screens
    pantallasReproductor,  // player bar, history, video, the hand-off to VirtualDJ
    buscar,                // the search screen
    ventana,               // the main window
    // To come.
    ventanaAjustes,        // the settings window
    colaVDJ,               // VirtualDJ's deck queue
    acople,                // tempo coupling and the played-tracks report
    carpetasVDJ,           // the folders the booth plugin shows
    consola,               // the VirtualDJ console widgets
    compa,                 // companion mode and its layouts
    navegadorCompa,        // the companion's browser
    inicio,                // home, explore, house playlists and their play queue
    misPlaylists,          // the member's playlists and their import
    sets,                  // the set builder
    energia,               // energy measurement
    peticiones,            // song requests
    karaoke,               // karaoke mode and the external screen
    venues,                // venue profiles
    tarjetaDJ,             // the DJ card, night reports and fans
    comunidad,             // the DJ community area
    meGusta,               // likes
    mensajes,              // messages from the service
    anuncios,              // the announcements feed
    medidor,               // today's download counters
    webs,                  // the flyers editor and the event-management pane
    actualizador,          // self-update
    plugins,               // the VirtualDJ plugins' manager
    informes,              // feedback, report, uninstaller and health checks
    admin,                 // the staff console
    guiones,               // the built-in walkthroughs
    arrastreConsola,       // the console widgets' drag registry
};

// The part's name in the wiring test's messages.
QString nombreDe(Parte parte);

// One neighbour a part of the program holds: a pointer to what another part lends it, null until that
// part connects it. Every one is listed while it lives, so that the wiring test can find those left
// unconnected.
class Costura
{
public:
    Costura(const char* nombre, Parte proveedor);
    virtual ~Costura();
    Costura(const Costura&) = delete;
    Costura& operator=(const Costura&) = delete;

    const char* nombre() const { return m_nombre; }
    Parte proveedor() const { return m_proveedor; }
    virtual bool conectada() const = 0;

    // Every neighbour alive now, in the order they were made.
    static QList<const Costura*> vivas();

private:
    const char* m_nombre;
    Parte m_proveedor;
};

// A neighbour of interface I: null means the part that lends it is not built (or not installed yet).
template <class I>
class Vecino final : public Costura
{
public:
    Vecino(const char* nombre, Parte proveedor) : Costura(nombre, proveedor) {}

    I* get() const { return m_vecino; }
    I* operator->() const { return m_vecino; }
    I& operator*() const { return *m_vecino; }
    explicit operator bool() const { return m_vecino != nullptr; }
    void conectar(I* vecino) { m_vecino = vecino; }
    bool conectada() const override { return m_vecino != nullptr; }

private:
    I* m_vecino = nullptr;
};
