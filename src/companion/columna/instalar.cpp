/*
 * Creates the VecinosCompanero object that VentanaCompanero later looks up, then lends the main
 * window a piece that builds a new VentanaCompanero per request.
 */
#include "companion/columna/instalar.h"

#include "base/programa.h"
#include "companion/columna/ventanacompanero.h"
#include "window/vecinosventana.h"

namespace partes::columnaCompa {

namespace {

class PiezaCompanero final : public Pieza
{
public:
    QWidget* crear() override { return new VentanaCompanero(); }
};

} // namespace

void instalar(Programa& programa)
{
    programa.crear<VecinosCompanero>();
    VecinosVentana::shared().companero.conectar(&programa.crear<PiezaCompanero>());
}

} // namespace partes::columnaCompa
