/*
 * Has the program create a small factory over the shared AcopleTempo and connects it to the
 * console's acople slot, so the mixer can get a switch through an interface. AcopleTempo must
 * exist before this runs, since the factory keeps a reference to it.
 */
#include "vdj/acople/vistas/instalar.h"

#include "base/programa.h"
#include "console/vistas/mixervdj.h"
#include "vdj/acople/acopletempo.h"
#include "vdj/acople/vistas/interruptoracople.h"

namespace {

class FabricaInterruptor final : public InterruptoresAcople
{
public:
    explicit FabricaInterruptor(AcopleTempo& acople) : m_acople(acople) {}
    QWidget* crearInterruptor(QWidget* padre) override { return new InterruptorAcople(m_acople, padre); }

private:
    AcopleTempo& m_acople;
};

} // namespace

namespace partes::pantallasAcople {

void instalar(Programa& programa)
{
    auto& fabrica = programa.crear<FabricaInterruptor>(AcopleTempo::shared());
    Programa::de<VecinosConsola>().acople.conectar(&fabrica);
}

} // namespace partes::pantallasAcople
