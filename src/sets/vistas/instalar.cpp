#include "sets/vistas/instalar.h"

#include "base/programa.h"
#include "sets/vistas/cuerposigmix.h"
#include "sets/vistas/vistasetsigmix.h"
#include "ui/pantallas.h"
#include "window/vecinosventana.h"

namespace partes::pantallasSets {

namespace {
// The Ostrial edition's window body.
class PiezaCuerpoSigmix final : public Pieza
{
public:
    QWidget* crear() override { return new CuerpoSigmix(); }
};
} // namespace

void instalar(Programa& programa)
{
    // Another set gets a screen of its own, so the chosen track never carries over.
    pantallas::registrar(Seccion::Caso::set, [](const Seccion& seccion, pantallas::Contexto&) -> QWidget* {
        const QString* id = seccion.como<QString>();
        return id ? new VistaSetSigmix(*id) : nullptr;
    });
    // The window is built before: its Ostrial body is the set builder.
    if (VecinosVentana* ventana = Programa::buscar<VecinosVentana>())
        ventana->cuerpoSigmix.conectar(&programa.crear<PiezaCuerpoSigmix>());
    programa.marcar(Parte::sets);
}

} // namespace partes::pantallasSets
