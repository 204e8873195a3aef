#include "playlists/vistas/instalar.h"

#include "base/programa.h"
#include "playlists/leerplaylist.h"
#include "playlists/vistas/vistaimportar.h"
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
    QCoro::Task<std::optional<CancionEnlace>> leerCancion(QString enlace) override
    {
        const std::optional<LeerPlaylist::Cancion> cancion = co_await LeerPlaylist::cancion(enlace);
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
}

} // namespace partes::pantallasMisPlaylists
