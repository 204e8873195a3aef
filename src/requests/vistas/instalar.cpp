#include "requests/vistas/instalar.h"

#include "base/programa.h"
#include "requests/peticiones.h"
#include "requests/vistas/vecinospeticiones.h"
#include "requests/vistas/vistapeticiones.h"
#include "settings/vistas/vecinosajustes.h"
#include "ui/pantallas.h"

namespace partes::pantallasPeticiones {

namespace {

// The settings' library switch changes which requests show a track of the DJ's own.
class RedibujoDeAjustes final : public PeticionesAjustes
{
public:
    explicit RedibujoDeAjustes(Peticiones& p) : m_p(p) {}
    void redibujar() override { m_p.redibujar(); }

private:
    Peticiones& m_p;
};

} // namespace

void instalar(Programa& programa)
{
    // The DJ card, the venue picker and karaoke mode's controls: their parts connect them.
    programa.crear<VecinosPeticiones>();
    pantallas::registrar(Seccion::Caso::peticiones,
                         [](const Seccion&, pantallas::Contexto&) -> QWidget* { return new VistaPeticiones(); });
    // The settings window is a screen: the screens' side lends it the model, which knows no window.
    // Only its interface is reached, so this library does not link the settings window.
    Programa::de<VecinosAjustes>().peticiones.conectar(&programa.crear<RedibujoDeAjustes>(Programa::de<Peticiones>()));
}

} // namespace partes::pantallasPeticiones
