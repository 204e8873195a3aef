/*
 * Plugs the playlist screens into the rest of the program: it creates adapter objects and connects
 * them to the slots that the window and the track rows expose. One adapter builds the import
 * dialog, and another turns the awaited read of a song link into the window's own type. The window
 * is required, while the row slots are filled only if they exist. The part is marked last, once
 * the connections and the screen factory are in place.
 */
#include "playlists/vistas/instalar.h"

#include "base/programa.h"
#include "playlists/leerplaylist.h"
#include "playlists/soltar.h"
#include "playlists/vistas/menuplaylist.h"
#include "playlists/vistas/vistaimportar.h"
#include "playlists/vistas/vistamiplaylist.h"
#include "tracks/vecinosfila.h"
#include "ui/pantallas.h"
#include "window/vecinosventana.h"

namespace partes::pantallasMisPlaylists {

namespace {

class HojaImportar final : public Hoja
{
public:
    QDialog* crear(QWidget* padre) override { return new VistaImportar(padre); }
};

// A song link typed into the toolbar's search field.
class LectorDeEnlaces final : public LectorEnlaces
{
public:
    QCoro::Task<std::optional<CancionEnlace>> leerCancion(QString enlace, QObject* dueno) override
    {
        const std::optional<LeerPlaylist::Cancion> cancion = co_await LeerPlaylist::cancion(enlace, dueno);
        if (!cancion)
            co_return std::nullopt;
        co_return CancionEnlace{cancion->titulo, cancion->artista};
    }
};

} // namespace

void instalar(Programa& programa)
{
    VecinosVentana& ventana = Programa::de<VecinosVentana>();
    ventana.hojaImportar.conectar(&programa.crear<HojaImportar>());
    ventana.lectorEnlaces.conectar(&programa.crear<LectorDeEnlaces>());
    // Created before delPrograma() below, which looks it up to fill its vecinos pointer; in the
    // other order that pointer would be null.
    programa.crear<VecinosMiPlaylist>();
    const ModelosPlaylists modelos = ModelosPlaylists::delPrograma();
    ventana.playlists.conectar(&programa.crear<PlaylistsDeVentana>(modelos));
    if (auto* filas = Programa::buscar<VecinosFila>()) {
        filas->menuFila.conectar(&programa.crear<MenuFila>(modelos));
        filas->menuAnadirPlaylist.conectar(&programa.crear<MenuAnadirPlaylist>(modelos));
    }
    // Another playlist picked while one shows gets its own screen.
    pantallas::registrar(Seccion::Caso::miPlaylist, [](const Seccion& seccion, pantallas::Contexto&) -> QWidget* {
        // Null when the section carries no QString, and then no screen is made.
        const QString* id = seccion.como<QString>();
        return id ? new VistaMiPlaylist(*id) : nullptr;
    });
    programa.marcar(Parte::misPlaylists);
}

} // namespace partes::pantallasMisPlaylists
