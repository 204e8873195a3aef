/*
 * Registers the wide companion with the program: VecinosAncho is created first, then a piece whose
 * crear() builds a new CompaneroAncho on each call is connected as the companion's wide form, and
 * last the part is marked.
 */
#include "companion/ancho/instalar.h"

#include "base/programa.h"
#include "companion/ancho/companeroancho.h"
#include "companion/ancho/vecinosancho.h"
#include "companion/columna/ventanacompanero.h"

VecinosAncho* VecinosAncho::delPrograma()
{
    return Programa::buscar<VecinosAncho>();
}

namespace partes::compaAncho {

namespace {

class PiezaAncho final : public Pieza
{
public:
    QWidget* crear() override { return new CompaneroAncho(); }
};

} // namespace

void instalar(Programa& programa)
{
    programa.crear<VecinosAncho>();
    VecinosCompanero::shared().ancho.conectar(&programa.crear<PiezaAncho>());
    // With its wide layout, companion mode lends all it promised.
    programa.marcar(Parte::compa);
}

} // namespace partes::compaAncho
